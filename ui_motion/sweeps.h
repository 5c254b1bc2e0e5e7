#pragma once
// Small looping motions:
//   ScaleTween   stretches a widget between two x/y scales (real time)
//   btnShine     sweeps a highlight across a button (real time)
//   PathTweener  moves and turns an object through a list of points, one
//                after another, once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

class ScaleTween : public engine::Component {
  ENGINE_COMPONENT(ScaleTween)
public:
  bool isX = false, isY = false, isLoop = true, isYoYo = false;
  float startX = 1, endX = 1, startY = 1, endY = 1;
  float duration = 2.0f;
  void OnEnable() override;
};

class btnShine : public engine::Component {
  ENGINE_COMPONENT(btnShine)
public:
  bool isX = false, isY = false, isLoop = true;
  float startX = 0, endX = 0, startY = 0, endY = 0;
  float duration = 2.0f;
  void OnEnable() override;
};

class PathTweener : public engine::Component {
  ENGINE_COMPONENT(PathTweener)
public:
  float tweenDuration = 1.0f;
  std::vector<engine::Ref<engine::GameObject>> pathTransforms;
  void OnEnable() override;
};

#pragma once
// TweenManager: a panel or widget that animates in when shown (on real
// time, so it plays over a paused game): it slides from its start to its
// end position, scales from startScale to endScale (then shakes once with
// isShake), fades its images and texts, and shakes; each part loops when
// asked.
// TweenManager3D: the same slide and scale for a scene object's local
// position and scale.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine {
class RectTransform;
}

class TweenManager : public engine::Component {
  ENGINE_COMPONENT(TweenManager)
public:
  bool isScale = false, isScaleLoop = false;
  float startScale = 2.0f, endScale = 1.0f, delayDuration = 0.0f;
  bool playscalesound = false;
  engine::LoopType scaleLoopType = engine::LoopType::Yoyo;
  bool isPosition = true, isLoopable = false, playSound = false;
  float positionDelay = 0.0f;
  bool isX = false;
  float startX = 0, endX = 0;
  bool isY = true;
  float startY = 0, endY = 0;
  bool isShake = false;
  float strength = 10.0f, shakeDuration = 0.5f;
  bool shakeLoop = false;
  engine::LoopType shakeLoopType = engine::LoopType::Yoyo;
  bool isFade = false, isChild = true, isLoop = false;
  engine::LoopType fadeLoopType = engine::LoopType::Yoyo;
  float startFadeVal = 1.0f, endFadeVal = 0.0f;
  float duration = 1.0f;
  engine::Ease ease = engine::Ease::Linear;
  engine::Ref<engine::RectTransform> rect;

  void OnEnable() override;

private:
  void Shake();
};

class TweenManager3D : public engine::Component {
  ENGINE_COMPONENT(TweenManager3D)
public:
  bool isScale = false;
  float startScale = 2.0f, endscale = 1.0f;
  bool isPosition = true, isX = false;
  float startX = 0, endX = 0;
  bool isY = true;
  float startY = 0, endY = 0;
  bool isZ = true;
  float startZ = 0, endZ = 0;
  float duration = 1.0f;
  engine::Ease ease = engine::Ease::Linear;
  bool isLoopable = false;
  engine::Ref<engine::RectTransform> rect;

  void OnEnable() override;
};

#pragma once
// Small pieces of the level scene's screen and world:
//   FadeInOut        the fade overlay: fades out over real time and hides
//                    itself, so showing it again replays the fade
//   ArrowMount       keeps the route arrow on the way ahead of the active
//                    player
//   SteerVoiceOver   ramps the truck's steering buttons from 0 to exactly 1
//                    and hands them to the turn announcement each frame
//   LevelKeys        the screen's buttons on keys and a gamepad: Submit
//                    presses the panel's main button, Pause pauses and
//                    resumes, Horn and Lights as on screen

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class TouchButton;
}  // namespace engine

class FadeInOut : public engine::Component {
  ENGINE_COMPONENT(FadeInOut)
public:
  float seconds = 0.6f;
  void OnEnable() override;
  void OnUpdate() override;

private:
  float left_ = 0.0f;
};

class ArrowMount : public engine::Component {
  ENGINE_COMPONENT(ArrowMount)
public:
  // Before the arrow turns to its target (both run after the updates).
  static constexpr int kExecutionOrder = -10;
  float height = 5.5f;
  float ahead = 0.0f;  // metres in front of the player
  void OnLateUpdate() override;
};

class SteerVoiceOver : public engine::Component {
  ENGINE_COMPONENT(SteerVoiceOver)
public:
  engine::Ref<engine::TouchButton> left, right;
  float rampSeconds = 0.35f;
  void OnUpdate() override;
  void OnDisable() override;

private:
  float left_ = 0.0f, right_ = 0.0f;
};

class LevelKeys : public engine::Component {
  ENGINE_COMPONENT(LevelKeys)
public:
  void OnUpdate() override;
};

void RegisterLevelUiParts();

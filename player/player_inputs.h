#pragma once
// PlayerInputs: the player car's controls, read through the action layer so
// that keys, a gamepad and on-screen buttons all steer it the same way. The
// "Steer" action (A/D, the arrows, the pad's d-pad and left stick, a touch
// button) moves the car a lane: while it is held to one side the car hears
// "OnLeftInputDown" / "OnRightInputDown" every frame, and "...InputUp" when
// it is let go. The horn is Space or the "Horn" action, the dipper B or the
// "Lights" action. The car's dynamics and effects, on the same object, act
// on those messages.
//
// Inputs start stopped and flow once the car starts running; death, pause,
// a slideshow, the finish and a time-out stop them again.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "math/vector3g.h"

class PlayerDynamics;

class PlayerInputs : public engine::Component {
  ENGINE_COMPONENT(PlayerInputs)
public:
  static constexpr int MOUSE_LEFT = 0;
  // How far "Steer" must lean to one side to count.
  static constexpr float kSteerThreshold = 0.5f;

  engine::Ref<PlayerDynamics> playerKinematics;
  Vector3G newDirection;
  bool stopInputs = false;
  bool isTimeout = false;
  bool isFinished = false;
  bool wasPaused = false;
  // Heard "OnStartRunning" before its first frame (a car swapped in mid-run):
  // the first frame must not stop it again.
  bool running_ = false;
  float pauseTimer = -1.0f;

  // ---- messages ----
  void OnReset();
  void OnInitSession() { stopInputs = false; }
  void OnStartGameplay() { stopInputs = false; }
  void OnStartRunning() {
    stopInputs = false;
    running_ = true;
  }
  void OnResume() { stopInputs = false; }
  void OnSlideShow() { stopInputs = true; }
  void OnDead() {
    stopInputs = true;
    running_ = false;
  }
  void OnPause() { stopInputs = true; }
  void OnFinished();
  void OnTimeout();
  void ReturnFromPause();

  void OnFirstFrame() override;
  void OnUpdate() override;

private:
  bool leftHeld_ = false;
  bool rightHeld_ = false;
};

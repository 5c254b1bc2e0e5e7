#pragma once
// SeekPlayerActivity: an escorting police car moves into the player's lane
// after a random wait in its own, and keeps out of it for a second after
// brushing a traffic car on the way ("OnLateralcollision" also puts the
// car back in the lane it came from).

#include "engine/core/component.h"
#include "engine/core/object.h"

class OpponentDynamics;
class PlayerDynamics;
class PoliceActivity;

class SeekPlayerActivity : public engine::Component {
  ENGINE_COMPONENT(SeekPlayerActivity)
public:
  static constexpr float kKeepOutAfterBrush = 1.0f;

  // ---- editor data ----
  float minChangeLaneTimer = 1.0f;
  float maxChangeLaneTimer = 3.0f;

  // ---- state ----
  engine::Ref<PlayerDynamics> playerKin;
  engine::Ref<OpponentDynamics> opponentK;
  engine::Ref<PoliceActivity> PoliceBehaviour;
  float changeLaneTimer = -1.0f;
  float deactivateTimer = -1.0f;

  void SetDeactivateTime(float seconds) { deactivateTimer = seconds; }
  void Step(float dt);

  void OnLateralcollision() { SetDeactivateTime(kKeepOutAfterBrush); }

  void OnFirstFrame() override;
  void OnFixedStep() override;

private:
  PlayerDynamics* Player();
};

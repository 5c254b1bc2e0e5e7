#pragma once
// PlayerBackwash: the player car's draft detector. Each physics step it
// looks a few metres ahead of the car for a vehicle; slipping in behind one
// puts the car in its draft (a higher top speed, PlayerDynamics::DraftOn),
// which lasts draftDuration after the car first got there, counts one
// "backwash" for the run and raises the score multiplier. Slipping in behind
// another vehicle before it ends starts a fresh draft; a contact ends it at
// once. The draft's particles and sound belong to the car's effects, told
// through "ActivateDraftFx".

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Collider;
}
class PlayerDynamics;

class PlayerBackwash : public engine::Component {
  ENGINE_COMPONENT(PlayerBackwash)
public:
  // Editor data (the car template).
  float draftDuration = 1.7f;
  float draftDeltaSpeed = 30.0f;     // km/h over the top speed
  float draftAcceleration = 20.0f;   // m/s², with the alternative draft
  float waitForDraftDuration = 0.0f;
  // Length of the look ahead, and where it starts ahead of the car (further
  // ahead while against the traffic, which closes in fast).
  static constexpr float kProbeLength = 10.0f;
  static constexpr float kProbeAhead = 3.0f;
  static constexpr float kProbeAheadAgainstTraffic = 30.0f;

  // State.
  engine::Ref<PlayerDynamics> kinematics;
  bool isInDraft = false;
  float endDraftTimer = -1.0f;
  engine::Ref<engine::Collider> lastHitCollider;
  uint32_t ignoreLayers = 0;
  bool readyForPlayerFlyier = false;
  float waitForDraftTimer = 0.0f;

  bool BackwashFlyierCanBeShown() const { return readyForPlayerFlyier; }
  void SetBackwashFlyierCanBeShown(bool can) { readyForPlayerFlyier = can; }
  bool IsInDraft() const { return isInDraft; }

  // ---- messages ----
  void PalyerHasCollided();
  void OnNitroActive(bool active);
  void OnBackwashActive(bool active);
  void OnStartGame() { QuietDraftFx(); }
  void OnTimeEnded() { QuietDraftFx(); }
  void ActivateDraftParticles(bool active);
  void OnStartRunning();

  void OnFirstFrame() override;
  void OnFixedStep() override;

private:
  PlayerDynamics* Kinematics();
  void QuietDraftFx();
  void LeaveDraft();
  void SendDraftFx(bool on);
};

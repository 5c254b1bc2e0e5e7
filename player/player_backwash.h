#pragma once
// PlayerBackwash: the player car's draft detector. Each physics step it
// looks a few metres ahead of the car for a vehicle; slipping in behind one
// puts the car in its draft (a higher top speed, PlayerDynamics::DraftOn),
// which lasts draftDuration after the car first got there, counts one
// "backwash" for the run and raises the score multiplier. Slipping in behind
// another vehicle before it ends starts a fresh draft; a contact ends it at
// once. The draft's particles belong to the car's effects, told through
// "ActivateDraftFx".
//
// It also draws the slipstream trails behind the car ("RearBackwashL" and
// "RearBackwashR"), stepping up with each vehicle drafted in a row: left
// weak, left strong, left strong and right, right alone; with a whoosh each
// time. A car without "RearBackwashL" has no trails.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine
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

  // ---- the trails (internal, fixed) ----
  int currentBackwashFXLevel = -1;
  std::array<float, 4> backwashFXMultipliers{1, 1, 1, 1};
  // Slot 0 behind the left rear, slot 1 behind the right rear.
  std::array<engine::Ref<engine::ParticleSystem>, 2> backwashFX_type;
  // Each trail's particle systems with its streaks', found when prepared.
  std::array<std::vector<engine::Ref<engine::ParticleSystem>>, 2> trailSystems_;
  std::vector<engine::Ref<engine::ParticleSystem>> currentFxs;
  static constexpr size_t kTrailsRoom = 8;  // both slots, with room to spare
  // Half the spread of the trails' two streaks, per lane count of a world.
  std::array<float, 5> horizontalOffset1{0.65f, 0.65f, 0.65f, 0.65f, 0.65f};
  std::array<float, 5> horizontalOffset2{0.65f, 0.65f, 0.65f, 0.65f, 0.65f};
  std::array<float, 5> horizontalOffset3{0.65f, 0.65f, 0.65f, 0.65f, 0.65f};

  void ActivateBackwashEffect();
  void DeactivateBackwashEffect();
  int BackwashFxLevel() const { return currentBackwashFXLevel; }
  // The trails playing now: 0 none, 1 left, 2 right, 3 both.
  int PlayingTrails() const;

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
  void StopTrails();
  PlayerDynamics* Kinematics();
  bool PrepareTrails();
  void AddTrail(int slot, float intensity);
  void QuietDraftFx();
  void LeaveDraft();
  void SendDraftFx(bool on);

  bool trailsPrepared_ = false;
  std::array<float, 2> trailBaseRate_{0, 0};
};

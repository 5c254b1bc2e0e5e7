#pragma once
// PlayerEffects: the player car's looks that follow the run - nitro flames
// at the exhausts, the draft's air streaks, the shield bubble (and its
// shards when it breaks), the magnet's aura, the car blinking in the last
// seconds of a special car, the head-lights that the dipper and the horn
// flash, and the horn's probe that moves the first traffic car ahead within
// 70 m aside. It also runs the two bonus sequences: the car flying over the
// traffic on wings for flyTime seconds (refilling the countdown on take-off
// and landing), and the car riding a carrier truck for flyTime seconds.
//
// Dipper and horn are one-shot: a press while the flash runs is ignored;
// the dipper is ready again 1.5 s after a press, the horn 0.7 s after.
// Their waits, like those of the sequences, run on game time, which stops
// while the game is paused.
//
// Missing parts are skipped: a car template sets only what it has.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Collider;
class GameObject;
class ParticleSystem;
}  // namespace engine
class PlayerDynamics;

class PlayerEffects : public engine::Component {
  ENGINE_COMPONENT(PlayerEffects)
public:
  static constexpr float kDipperReady = 1.5f;
  static constexpr float kHornLightsBeforeProbe = 0.2f;
  static constexpr float kHornAfterProbe = 0.5f;
  static constexpr float kFlyRise = 5.0f;

  // ---- editor data (the car template) ----
  engine::Ref<engine::GameObject> shadow;
  engine::Ref<engine::ParticleSystem> nitroExp;
  // Thrown from the car's front when it drives through rubbish on the road
  // ("PlayDebris" from an ExplosionActuate).
  engine::Ref<engine::ParticleSystem> debris;
  engine::Ref<engine::GameObject> shield;
  engine::Ref<engine::GameObject> brokenShield;
  engine::Ref<engine::GameObject> MagnetFx;
  std::vector<engine::Ref<engine::GameObject>> blinkingParts;
  std::vector<engine::Ref<engine::ParticleSystem>> rearNitro;
  std::vector<engine::Ref<engine::ParticleSystem>> draftEffect;
  // The wings of the fly sequence: unfolded (scaled up) on take-off,
  // folded away on landing.
  engine::Ref<engine::GameObject> playerWings;
  engine::Ref<engine::GameObject> leftTireParent;
  engine::Ref<engine::GameObject> rightTireParent;
  engine::Ref<engine::GameObject> lefttyreEndRotationPosition;
  engine::Ref<engine::GameObject> rightTireEndRotationPosition;
  float durationtoflyingtire = 2.0f;
  engine::Ref<engine::Collider> FlyCollider;
  float flyTime = 10.0f;
  // The carrier truck of the boarding sequence, parked at kTruckPark below
  // and ahead of the car while hidden.
  engine::Ref<engine::GameObject> loadTruck;

  // ---- state ----
  engine::Ref<engine::GameObject> playerCar;
  engine::Ref<PlayerDynamics> kinematics;
  bool lightsActive = false;
  std::vector<engine::Ref<engine::GameObject>> tunnelLights;
  bool blinkingActive = false;
  bool isFlyActive = false;

  bool IsFlyActive() const { return isFlyActive; }
  bool LightsActive() const { return lightsActive; }
  bool BlinkingActive() const { return blinkingActive; }
  bool CanActiveHorn() const { return canActiveHorn; }
  bool CanActiveDipper() const { return canActiveDipper; }
  // Whether the effect objects show (for tests and the autopilot).
  bool NitroFxOn() const;
  bool DraftFxOn() const;
  bool ShieldFxOn() const;
  bool MagnetFxOn() const;

  // ---- bonus sequences (from a collected bonus carrier) ----
  void FlyPlayer();
  void LoadPlayerIntoTruck();
  void OnActivateLights(bool active);

  // ---- messages ----
  void ActivateNitroFx(bool active);
  void ActivateDraftFx(bool active);
  void ActivateShieldFx(bool active);
  void ActivateMagnetFx(bool active);
  void ActivateBlink(bool forceVisible);
  void OnNitroActive(bool active);
  void OnChangePlayerEffect();
  void OnStartGame();
  void ActivateDipper();
  void PlayDebris();
  // Debris bursts played, for the whole process (the autopilot reports it).
  static inline int debrisThrown = 0;
  void ActivateHorn();

  void OnFirstFrame() override;
  void OnUpdate() override;

private:
  engine::Routine DipperFlash();
  engine::Routine HornBlast();
  engine::Routine FlyLanding(float startHeight);
  engine::Routine TruckRide();
  void ShowWings(bool unfold);
  void SetFlyCollider(bool on);
  void Start();

  bool started_ = false;
  bool canActiveDipper = true;
  bool canActiveHorn = true;
  engine::Ref<engine::GameObject> hornPos;
  int hornEffectDistance = 70;
};

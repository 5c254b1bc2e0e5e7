#pragma once
// PlayerSounds: the player car's sounds - the engine loop, whose pitch rises
// with the forward speed, and three one-shot sources for hits, nitro, the
// horn and the dipper (a sound that finds all three busy is dropped). Every
// start goes through the sound manager, so the effects switch and the
// pause reach the car too; the music fade ducks the engine with the music.
//
// Pitch: minEnginePitch + 0.015 x speed (m/s), kept within
// [minEnginePitch, 2.4] - the top is reached at about 126.7 m/s; a dead
// car's engine falls to the lowest pitch. After a car swap the engine
// stays quiet for a second, then comes back at full volume.

#include <array>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/message_args.h"
#include "progress/sounds_man.h"

namespace engine {
class AudioSource;
}
class PlayerDynamics;

class PlayerSounds : public engine::Component, public PlayerEngineVolume {
  ENGINE_COMPONENT(PlayerSounds)
public:
  using PlayerSoundsType = ::PlayerSoundsType;
  static constexpr int kOneShotSources = 3;
  static constexpr float kPitchPerSpeed = 0.015f;
  static constexpr float kMaxEnginePitch = 2.4f;
  // Seconds the engine keeps quiet after a car swap.
  static constexpr float kSwapDelay = 1.0f;

  // The engine's pitch at a forward speed (m/s).
  static float EnginePitch(float speed, bool dead, float minPitch);

  // All internal, so these are fixed.
  std::array<engine::Ref<engine::AudioSource>, kOneShotSources> playerSources;
  engine::Ref<engine::AudioSource> engineSource;
  float engineSourceDelayTimer = -1.0f;
  engine::Ref<PlayerDynamics> playerKinematics;
  float minEnginePitch = 0.5f;

  // ---- operations ----
  void UpdatePlayerEngineVolume(float volume) override;
  void OnPausePlayerEngine() { UpdatePlayerEngineVolume(0.0f); }
  void OnRestartPlayerEngine() { UpdatePlayerEngineVolume(1.0f); }

  // ---- messages ----
  void PlayPlayerSound(PlayerSoundsType type);
  void OnNitroActive(bool active);
  void OnBackwashActive(bool active);
  void OnStartGame();
  void OnChangePlayerCar();

  void OnCreate() override;
  void OnUpdate() override;

private:
  void CreateEngineSource();
  PlayerDynamics* Kinematics();
};

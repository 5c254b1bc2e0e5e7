/*
 * Gives the car its engine loop and a small pool of sources for one-shot sounds, with clips taken
 * from SoundsMan. OnCreate adds the sources, and messages then play one-shots or reset the engine.
 * OnUpdate starts the loop once the car moves and ties its pitch to the speed. The loop is created
 * at zero volume, so it stays silent until a game start, a car change or a volume update raises
 * it.
 */
#include "player/player_sounds.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/base/random.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "framework/messages.h"
#include "framework/time_manager.h"
#include "player/player_dynamics.h"

ENGINE_DEFINE_COMPONENT(PlayerSounds)

namespace {

const engine::Message<bool> kOnBackwashActive{"OnBackwashActive"};

// One-shots fade from 10 m to 150 m, the engine from 1 m to 60 m.
constexpr float kOneShotMinDistance = 10.0f;
constexpr float kOneShotMaxDistance = 150.0f;
constexpr float kEngineMinDistance = 1.0f;
constexpr float kEngineMaxDistance = 60.0f;

SoundsMan* Sounds() { return SoundsMan::Instance(); }

}  // namespace

void PlayerSounds::Declare(engine::ComponentDecl<PlayerSounds>& d) {
  d.Handle<&PlayerSounds::PlayPlayerSound>(msg::PlayPlayerSound);
  d.Handle<&PlayerSounds::OnNitroActive>(msg::OnNitroActive);
  d.Handle<&PlayerSounds::OnBackwashActive>(kOnBackwashActive);
  d.Handle<&PlayerSounds::OnStartGame>(msg::OnStartGame);
  d.Handle<&PlayerSounds::OnChangePlayerCar>(msg::OnChangePlayerCar);
}

// Rises in a straight line from minPitch at standstill and is held at kMaxEnginePitch; a negative
// speed also gives minPitch.
float PlayerSounds::EnginePitch(float speed, bool dead, float minPitch) {
  if (dead) return minPitch;
  return std::clamp(minPitch + speed * kPitchPerSpeed, minPitch, kMaxEnginePitch);
}

// Looks again on later calls if the dynamics were not there at creation.
PlayerDynamics* PlayerSounds::Kinematics() {
  if (!playerKinematics) playerKinematics = gameObject()->GetComponent<PlayerDynamics>();
  return playerKinematics.get();
}

void PlayerSounds::OnCreate() {
  for (auto& ref : playerSources) {
    auto* s = gameObject()->AddComponent<engine::AudioSource>();
    s->SetPlayOnAwake(false);
    s->SetLoop(false);
    s->SetVolume(1.0f);
    s->SetSpatialBlend(1.0f);
    s->SetMinDistance(kOneShotMinDistance);
    s->SetMaxDistance(kOneShotMaxDistance);
    ref = s;
  }
  CreateEngineSource();
  Kinematics();
}

// Does nothing when the source exists, so OnCreate and OnChangePlayerCar can both call it without
// adding a second loop.
void PlayerSounds::CreateEngineSource() {
  if (engineSource) return;
  auto* s = gameObject()->AddComponent<engine::AudioSource>();
  s->SetPlayOnAwake(false);
  s->SetLoop(true);
  s->SetVolume(0.0f);
  s->SetSpatialBlend(1.0f);
  s->SetMinDistance(kEngineMinDistance);
  s->SetMaxDistance(kEngineMaxDistance);
  s->SetPitch(minEnginePitch);
  if (SoundsMan* sm = Sounds()) s->SetClip(sm->engineLoop);
  engineSource = s;
}

void PlayerSounds::OnUpdate() {
  engine::AudioSource* e = engineSource.get();
  PlayerDynamics* car = Kinematics();
  if (e == nullptr || car == nullptr) return;
  TimeManager* tm = TimeManager::Instance();
  const bool paused = tm != nullptr && tm->MasterSource()->IsPaused();
  const float speed = car->Speed();
  const bool dead = car->PlayerIsDead();
  // A paused source also reports that it is not playing, hence the separate test: without it, a
  // held loop would be started over.
  if (speed > 0.0f && !e->isPlaying() && !e->isPaused() && !dead && !paused) {
    // SoundsMan may have been absent when the source was made, so the clip is fetched again here.
    if (e->clip() == nullptr) {
      if (SoundsMan* sm = Sounds()) e->SetClip(sm->engineLoop);
    }
    if (SoundsMan* sm = Sounds(); sm != nullptr && e->clip() != nullptr) sm->PlaySource(e, false);
  }
  if (e->isPlaying() || dead) e->SetPitch(EnginePitch(speed, dead, minEnginePitch));
  // A negative timer means no restart is due. The countdown stands still during a pause, and it is
  // set to -1 before the restart so that it fires once.
  if (engineSourceDelayTimer >= 0.0f && !paused) {
    engineSourceDelayTimer -= tm != nullptr ? tm->MasterSource()->DeltaTime() : 0.0f;
    if (engineSourceDelayTimer < 0.0f) {
      engineSourceDelayTimer = -1.0f;
      OnRestartPlayerEngine();
    }
  }
}

void PlayerSounds::UpdatePlayerEngineVolume(float volume) {
  if (engine::AudioSource* e = engineSource.get()) e->SetVolume(volume);
}

void PlayerSounds::PlayPlayerSound(PlayerSoundsType type) {
  engine::AudioSource* free = nullptr;
  for (const auto& ref : playerSources) {
    // A paused source counts as busy, so its sound is not replaced before it can resume.
    if (engine::AudioSource* s = ref.get(); s != nullptr && !s->isPlaying() && !s->isPaused()) {
      free = s;
      break;
    }
  }
  SoundsMan* sm = Sounds();
  if (free == nullptr || sm == nullptr) return;  // all three busy: dropped
  engine::AudioClipPtr clip;
  switch (type) {
    case PlayerSoundsType::Hit:
      // Any of the hit sounds, each as likely.
      if (!sm->bangs.empty()) {
        clip = sm->bangs[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(sm->bangs.size())))];
      }
      break;
    case PlayerSoundsType::Nitro: clip = sm->nitroStartClip; break;
    case PlayerSoundsType::Horn: clip = sm->horn; break;
    case PlayerSoundsType::Dipper: clip = sm->dipper; break;
  }
  // Reached without a clip when the list of hits is empty or the chosen sound is not set; nothing
  // plays then.
  if (clip == nullptr) return;
  free->SetClip(clip);
  sm->PlaySource(free, false);
}

void PlayerSounds::OnNitroActive(bool active) {
  if (active) PlayPlayerSound(PlayerSoundsType::Nitro);
}

// Shares the nitro start sound.
void PlayerSounds::OnBackwashActive(bool active) {
  if (active) PlayPlayerSound(PlayerSoundsType::Nitro);
}

void PlayerSounds::OnStartGame() {
  if (engine::AudioSource* e = engineSource.get()) {
    // Stopped rather than started here: OnUpdate plays it again once the speed is above zero.
    e->Stop();
    e->SetVolume(1.0f);
    e->SetPitch(minEnginePitch);
  }
}

void PlayerSounds::OnChangePlayerCar() {
  // Comes first because the lines below use the source without a null test.
  CreateEngineSource();
  engine::AudioSource* e = engineSource.get();
  e->Stop();
  e->SetPitch(minEnginePitch);
  // Arms the countdown in OnUpdate that ends in OnRestartPlayerEngine; a second change before it
  // runs out starts the delay again.
  engineSourceDelayTimer = kSwapDelay;
  e->SetVolume(1.0f);
}

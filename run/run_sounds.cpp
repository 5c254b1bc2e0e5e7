/*
 * Plays the run's sounds through audio sources it adds to its own object: several for short
 * effects, a looping one for music and one for the ending-time clip. OnCreate must run first,
 * since the play calls use those sources, and all of them start through PlaySource. Menu and
 * in-run music share one source, so starting either replaces the other.
 */
#include "run/run_sounds.h"

#include "engine/audio/audio_clip_field.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"

ENGINE_DEFINE_COMPONENT(RunSounds)

void RunSounds::Declare(engine::ComponentDecl<RunSounds>& d) {
  d.Field("reachedMileStone", &RunSounds::reachedMileStone);
  d.Field("pickupGallon", &RunSounds::pickupGallon);
  d.Field("pickupCoin", &RunSounds::pickupCoin);
  d.Field("pickupCoinS", &RunSounds::pickupCoinS);
  d.Field("pickupMagnet", &RunSounds::pickupMagnet);
  d.Field("pickupShield", &RunSounds::pickupShield);
  d.Field("pickupNitro", &RunSounds::pickupNitro);
  d.Field("nitroExplosion", &RunSounds::nitroExplosion);
  d.Field("backToNormal", &RunSounds::backToNormal);
  d.Field("musicMainMenu", &RunSounds::musicMainMenu);
  d.Field("click", &RunSounds::click);
  d.Field("go", &RunSounds::go);
  d.Field("timeOutClip", &RunSounds::timeOutClip);
  d.Field("falshCar", &RunSounds::falshCar);
  d.Field("roadBlockHit", &RunSounds::roadBlockHit);
  d.Field("missionCompleted", &RunSounds::missionCompleted);
  d.Field("ingameMusic", &RunSounds::ingameMusic);
  d.Field("musicVolume", &RunSounds::musicVolume);
}

void RunSounds::OnCreate() {
  auto make = [this](bool loop) {
    engine::AudioSource* s = gameObject()->AddComponent<engine::AudioSource>();
    s->SetPlayOnAwake(false);
    s->SetLoop(loop);
    return s;
  };
  for (auto& e : effects_) e = make(false);
  music_ = make(true);
  endingTime_ = make(false);
  // The clip is assigned only here, so a later change of timeOutClip does not reach this source.
  endingTime_->SetClip(timeOutClip);
}

void RunSounds::OneShot(const engine::AudioClipPtr& clip) {
  if (clip == nullptr) return;
  // The first idle source takes the clip. When all are busy the new effect is dropped and none of
  // the playing ones is cut off.
  for (const auto& ref : effects_) {
    engine::AudioSource* s = ref.get();
    if (s == nullptr || s->isPlaying()) continue;
    s->SetClip(clip);
    PlaySource(s);
    return;
  }
}

void RunSounds::PlaySFX(SFXType type) {
  switch (type) {
    case SFXType::Click: OneShot(click); break;
    case SFXType::Go: OneShot(go); break;
    case SFXType::Nitro: OneShot(nitroExplosion); break;
  }
}

void RunSounds::PlayGeneralGameSound(GeneralGameSounds type) {
  switch (type) {
    case GeneralGameSounds::BackFromBoost: OneShot(backToNormal); break;
    case GeneralGameSounds::RoadBlockSmash: OneShot(roadBlockHit); break;
    case GeneralGameSounds::MissionCompleted: OneShot(missionCompleted); break;
  }
}

void RunSounds::PlayBonusCollected(ObjectsPool::ObjectType bonusType) {
  using T = ObjectsPool::ObjectType;
  switch (bonusType) {
    case T::BonusCoin: OneShot(pickupCoin); break;
    case T::BonusCoinSpecial: OneShot(pickupCoinS); break;
    case T::BonusMagnet: OneShot(pickupMagnet); break;
    case T::BonusShield: OneShot(pickupShield); break;
    case T::BonusNitro: OneShot(pickupNitro); break;
    case T::BonusGallon: OneShot(pickupGallon); break;
    // Other object types have no pick-up sound and stay silent.
    default: break;
  }
}

void RunSounds::PlayCheckpointSound() { OneShot(reachedMileStone); }

void RunSounds::PlayEndingTimeSound() {
  if (engine::AudioSource* s = endingTime_.get(); s != nullptr && s->clip() != nullptr) PlaySource(s);
}

void RunSounds::StopEndingTimeSound() {
  if (engine::AudioSource* s = endingTime_.get()) s->Stop();
}

bool RunSounds::EndingTimeSoundPlaying() const { return endingTime_ && endingTime_->isPlaying(); }

void RunSounds::PlayInGameMusic() {
  engine::AudioSource* m = music_.get();
  if (m == nullptr) return;
  // A repeated call starts the track over, because PlaySource rewinds; IsInGameMusicPlaying tells
  // whether it is already running.
  m->SetClip(ingameMusic);
  m->SetVolume(musicVolume);
  if (ingameMusic != nullptr) PlaySource(m);
}

bool RunSounds::IsInGameMusicPlaying() const {
  // The clip is compared because menu music plays on the same source. The null test keeps an unset
  // in-run track from matching a source with no clip.
  return music_ && ingameMusic != nullptr && music_->clip() == ingameMusic && music_->isPlaying();
}

void RunSounds::ResetIngameMusic() {
  if (engine::AudioSource* m = music_.get()) m->Stop();
}

void RunSounds::PlayOffGameMusic() {
  engine::AudioSource* m = music_.get();
  if (m == nullptr) return;
  // Set even when there is no menu track, so the in-run clip does not stay on the shared source.
  m->SetClip(musicMainMenu);
  m->SetVolume(musicVolume);
  if (musicMainMenu != nullptr) PlaySource(m);
}

void RunSounds::PlaySource(engine::AudioSource* source) {
  // A disabled source, or one on an inactive object, is skipped, and the sound is not kept for
  // later.
  if (source == nullptr || !source->isActiveAndEnabled()) return;
  source->SetTime(0.0f);
  source->Play();
}

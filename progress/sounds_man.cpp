/*
 * Plays a sound by taking an idle source from a pool, giving it a clip and a volume, and passing
 * it to PlaySource, which weighs the master pause and the effects switch. Music is told from
 * effects by clip: a source counts as music while its clip equals musicClip, so changing tunes
 * also moves that field. The switches, pause and resume search the scene's sources afresh and
 * treat the two kinds differently. Pausing notes in recorded_ whether an effect was playing, and
 * resuming looks there to decide which go on. The play calls run Start themselves, so they work
 * before the first frame.
 */
#include "progress/sounds_man.h"

#include <algorithm>

#include "engine/audio/audio_clip_field.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/settings/settings_store.h"
#include "framework/level_root_link.h"
#include "framework/messages.h"
#include "framework/time_manager.h"

ENGINE_DEFINE_COMPONENT(SoundsMan)

namespace {

// FX sources are positional: full volume up to 25 m, silent from 150 m.
constexpr float kFxVolume = 1.0f;
constexpr float kFxMinDistance = 25.0f;
constexpr float kFxMaxDistance = 150.0f;

// Null when no engine is current; callers then keep their defaults or skip the write.
engine::SettingsStore* Store() {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  return e != nullptr ? &e->settings() : nullptr;
}

// A live SoundsMan of the current engine, without making one.
SoundsMan* Live() {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  return e != nullptr ? e->FindObjectOfType<SoundsMan>(true) : nullptr;
}

}  // namespace

// Ties the editor fields and message handlers to their names. A new clip field needs an entry here
// and another in NamedClips, as neither list is built from the other.
void SoundsMan::Declare(engine::ComponentDecl<SoundsMan>& d) {
  d.Field("offGameBaseVolume", &SoundsMan::offGameBaseVolume);
  d.Field("reachedMileStone", &SoundsMan::reachedMileStone);
  d.Field("missionCompleted", &SoundsMan::missionCompleted);
  d.Field("pickupGallon", &SoundsMan::pickupGallon);
  d.Field("pickupBackwash", &SoundsMan::pickupBackwash);
  d.Field("pickupCoin", &SoundsMan::pickupCoin);
  d.Field("pickupCoinS", &SoundsMan::pickupCoinS);
  d.Field("pickupMagnet", &SoundsMan::pickupMagnet);
  d.Field("pickupShield", &SoundsMan::pickupShield);
  d.Field("pickupNitro", &SoundsMan::pickupNitro);
  d.Field("nitroStartClip", &SoundsMan::nitroStartClip);
  d.Field("nitroExplosion", &SoundsMan::nitroExplosion);
  d.Field("metersGood", &SoundsMan::metersGood);
  d.Field("backToNormal", &SoundsMan::backToNormal);
  d.Field("musicMainMenu", &SoundsMan::musicMainMenu);
  d.Field("click", &SoundsMan::click);
  d.Field("go", &SoundsMan::go);
  d.Field("horn", &SoundsMan::horn);
  d.Field("dipper", &SoundsMan::dipper);
  d.Field("timeOutClip", &SoundsMan::timeOutClip);
  d.Field("falshCar", &SoundsMan::falshCar);
  d.Field("explosion", &SoundsMan::explosion);
  d.Field("roadBlockHit", &SoundsMan::roadBlockHit);
  d.Field("engineLoop", &SoundsMan::engineLoop);
  d.Field("bangs", &SoundsMan::bangs);
  d.Field("ingameMusic", &SoundsMan::ingameMusic);
  d.Field("siren", &SoundsMan::siren);
  d.Field("gameSourcesNumber", &SoundsMan::gameSourcesNumber);
  d.Field("fxSourcesNum", &SoundsMan::fxSourcesNum);
  d.Field("pauseMusic", &SoundsMan::pauseMusic);
  d.Field("useLevelRootToFindSources", &SoundsMan::useLevelRootToFindSources);
  d.Handle<&SoundsMan::OnPause>(msg::OnPause);
  d.Handle<&SoundsMan::OnResume>(msg::OnResume);
  d.Handle<&SoundsMan::PlayerIsDead>(msg::PlayerIsDead);
}

std::vector<std::pair<std::string, engine::AudioClipPtr>> SoundsMan::NamedClips() const {
  std::vector<std::pair<std::string, engine::AudioClipPtr>> out = {
      {"reachedMileStone", reachedMileStone}, {"missionCompleted", missionCompleted},
      {"pickupGallon", pickupGallon},         {"pickupBackwash", pickupBackwash},
      {"pickupCoin", pickupCoin},             {"pickupCoinS", pickupCoinS},
      {"pickupMagnet", pickupMagnet},         {"pickupShield", pickupShield},
      {"pickupNitro", pickupNitro},           {"nitroStartClip", nitroStartClip},
      {"nitroExplosion", nitroExplosion},     {"metersGood", metersGood},
      {"backToNormal", backToNormal},         {"musicMainMenu", musicMainMenu},
      {"click", click},                       {"go", go},
      {"horn", horn},                         {"dipper", dipper},
      {"timeOutClip", timeOutClip},           {"falshCar", falshCar},
      {"explosion", explosion},               {"roadBlockHit", roadBlockHit},
      {"engineLoop", engineLoop},             {"ingameMusic", ingameMusic},
      {"siren", siren},
  };
  // The list clips get indexed names, so two bangs add "bangs[0]" and "bangs[1]". Empty clips stay
  // in the result as null, which lets the caller see which names have no sound.
  for (size_t i = 0; i < bangs.size(); ++i) out.emplace_back("bangs[" + std::to_string(i) + "]", bangs[i]);
  return out;
}

// ---- start ----

engine::AudioSource* SoundsMan::NewSource(engine::GameObject* on, float volume, bool loop) {
  // Play-on-awake is switched off so that adding a source makes no sound by itself; playback waits
  // for an explicit Play.
  auto* s = on->AddComponent<engine::AudioSource>();
  s->SetPlayOnAwake(false);
  s->SetLoop(loop);
  s->SetVolume(volume);
  return s;
}

void SoundsMan::OnFirstFrame() { Start(); }

// Builds the sources once, on the first frame or on an earlier play call, whichever comes first.
// The pool sizes are read only here, so changing gameSourcesNumber or fxSourcesNum afterwards has
// no effect.
void SoundsMan::Start() {
  if (started_) return;
  // Set before the work below, because PlayOffGameMusic at the end calls Start again and would
  // otherwise recurse without end.
  started_ = true;
  // One entry for every source ever stopped or paused (the pooled cars'
  // sirens and horns among them): room up front, none made mid-run.
  recorded_.reserve(kRecordedRoom);
  if (engine::SettingsStore* store = Store()) {
    // The switches are loaded before any music starts, so a player who turned music off gets a
    // muted tune from the outset. A missing key reads as 1, which is on.
    musicOn = store->GetInt(kMusicKey, 1) == 1;
    soundsOn = store->GetInt(kSoundsKey, 1) == 1;
  }
  engine::Engine& e = gameObject()->engine();
  for (int i = 0; i < fxSourcesNum; ++i) {
    // Each positional source sits on its own child object, so PlayFxSoundInPosition can move one
    // blast without shifting the other sources.
    engine::GameObject* o = e.CreateObject("FxSoundSource_" + std::to_string(i));
    o->SetParent(gameObject(), false);
    engine::AudioSource* s = NewSource(o, kFxVolume, false);
    s->SetSpatialBlend(1.0f);
    s->SetMinDistance(kFxMinDistance);
    s->SetMaxDistance(kFxMaxDistance);
    fxSources.push_back({o, s});
  }
  for (int i = 0; i < kInterfaceSources; ++i) interfaceSources.emplace_back(NewSource(gameObject(), 1.0f, false));
  musicSource = NewSource(gameObject(), 1.0f, true);
  jingleSource = NewSource(gameObject(), 1.0f, false);
  endingTimeSource = NewSource(gameObject(), 1.0f, false);
  endingTimeSource->SetClip(timeOutClip);
  // The in-run music has a source apart from the menu's musicSource, so fades can change its
  // volume while musicVol governs the menu tune.
  bgSource = NewSource(gameObject(), 1.0f, true);
  bonusSource = NewSource(gameObject(), 1.0f, false);
  metersSource = NewSource(gameObject(), 1.0f, false);
  startVolume = bgSource->volume();
  finalVolume = kMusicDownVolume;
  for (int i = 0; i < gameSourcesNumber; ++i) gameSoundsSources.emplace_back(NewSource(gameObject(), 1.0f, false));
  PlayOffGameMusic();
}

// ---- the common steps ----

bool SoundsMan::MasterPaused() const {
  TimeManager* tm = TimeManager::Instance();
  return tm != nullptr && tm->MasterSource()->IsPaused();
}

// In a running game the source is rewound and played even with effects off, only muted, so turning
// effects on midway makes the rest audible. In a pause the source itself is never started, so it
// stays free in its pool.
void SoundsMan::PlaySource(engine::AudioSource* source, bool playInPause) {
  if (source == nullptr) return;
  Start();
  if (!MasterPaused()) {
    if (source->isActiveAndEnabled()) {
      source->SetTime(0.0f);
      source->Play();
    }
  } else if (playInPause && soundsOn && source->clip() != nullptr) {
    // Our sources run on real time whatever the time scale, so a sound in
    // the pause needs no change of it: a one-shot at the camera is enough.
    if (engine::AudioService* audio = engine::AudioService::Current()) {
      engine::Camera* camera = engine::Camera::main();
      const Vector3G at = camera != nullptr ? camera->transform().position() : source->transform().position();
      audio->PlayClipAtPoint(source->clip(), at, 1.0f);
    }
  }
  // Applied on each path, because the source may carry a mute from an earlier state of the switch.
  source->SetMute(!soundsOn);
}

void SoundsMan::StopSource(engine::AudioSource* source) {
  if (source == nullptr) return;
  // Recorded before the stop, since afterwards the source would no longer report that it was
  // playing.
  RecordState(source);
  source->Stop();
}

// Keeps one entry per live source: a known source is updated in place, and a new one is appended
// after entries of destroyed sources are cleared out, so the list doesn't grow with cars that have
// gone.
void SoundsMan::RecordState(engine::AudioSource* s) {
  // A source held by a pause counts as playing: it is to go on afterwards.
  const bool playing = s->isPlaying() || s->isPaused();
  for (Recorded& r : recorded_) {
    if (r.source.get() == s) {
      r.wasPlaying = playing;
      r.timePlayed = s->time();
      return;
    }
  }
  recorded_.erase(std::remove_if(recorded_.begin(), recorded_.end(), [](const Recorded& r) { return !r.source; }),
                  recorded_.end());
  recorded_.push_back({s, playing, s->time()});
}

bool SoundsMan::RecordedPlaying(const engine::AudioSource* s) const {
  for (const Recorded& r : recorded_) {
    if (r.source.get() == s) return r.wasPlaying;
  }
  // A source that was never recorded, such as one created during the pause, counts as not playing,
  // so a resume leaves it alone.
  return false;
}

engine::AudioSource* SoundsMan::FirstFree(const std::vector<engine::Ref<engine::AudioSource>>& pool) {
  for (const auto& ref : pool) {
    engine::AudioSource* s = ref.get();
    // A paused source is busy too: giving it a new clip would lose the sound that is to go on
    // after the pause.
    if (s != nullptr && !s->isPlaying() && !s->isPaused()) return s;
  }
  return nullptr;
}

// An empty clip returns before a source is sought, so it doesn't count as dropped. With all twenty
// interface sources busy, the twenty-first sound is dropped and counted; nothing is cut off to
// make room.
void SoundsMan::PlayFromPool(const std::vector<engine::Ref<engine::AudioSource>>& pool,
                             const engine::AudioClipPtr& clip, float volume, bool playInPause) {
  Start();
  if (clip == nullptr) return;
  engine::AudioSource* s = FirstFree(pool);
  if (s == nullptr) {
    ++dropped_;
    return;
  }
  s->SetClip(clip);
  s->SetVolume(volume);
  PlaySource(s, playInPause);
}

// ---- sounds ----

void SoundsMan::PlaySFX(SFXType type) {
  switch (type) {
    // Only the click asks to be heard in a pause; the other two stay silent then.
    case SFXType::Click: PlayFromPool(interfaceSources, click, 1.0f, true); break;
    case SFXType::Go: PlayFromPool(interfaceSources, go, 1.0f); break;
    case SFXType::Nitro: PlayFromPool(interfaceSources, nitroExplosion, 1.0f); break;
  }
}

// These take their volume when they start: 0.5 while the music is turned down, otherwise 1. A fade
// requested later doesn't change a sound already playing.
void SoundsMan::PlayGeneralGameSound(GeneralGameSounds type) {
  switch (type) {
    case GeneralGameSounds::MissionCompleted: PlayFromPool(gameSoundsSources, missionCompleted, MusicDownVolume()); break;
    case GeneralGameSounds::RoadBlockSmash: PlayFromPool(gameSoundsSources, roadBlockHit, MusicDownVolume()); break;
    case GeneralGameSounds::BackFromBoost: PlayFromPool(gameSoundsSources, backToNormal, MusicDownVolume()); break;
  }
}

void SoundsMan::PlayBonusCollected(ObjectsPool::ObjectType bonusType) {
  Start();
  engine::AudioSource* s = FirstFree(gameSoundsSources);
  if (s == nullptr) {
    ++dropped_;
    return;
  }
  using T = ObjectsPool::ObjectType;
  switch (bonusType) {
    case T::BonusCoin: s->SetClip(pickupCoin); break;
    case T::BonusCoinSpecial: s->SetClip(pickupCoinS); break;
    case T::BonusMagnet: s->SetClip(pickupMagnet); break;
    case T::BonusShield: s->SetClip(pickupShield); break;
    case T::BonusNitro: s->SetClip(pickupNitro); break;
    case T::BonusGallon: s->SetClip(pickupGallon); break;
    default: break;  // the source's last clip
  }
  // Reached with no clip when the field is empty, or when an unlisted type meets a source that has
  // not played yet. Neither case counts as dropped.
  if (s->clip() == nullptr) return;
  s->SetVolume(MusicDownVolume());
  PlaySource(s);
}

void SoundsMan::PlayFxSoundInPosition(const Vector3G& position, ObjectsPool::ObjectType type) {
  Start();
  FxSoundSource* free = nullptr;
  for (FxSoundSource& f : fxSources) {
    engine::AudioSource* s = f.s.get();
    if (s != nullptr && !s->isPlaying() && !s->isPaused()) {
      free = &f;
      break;
    }
  }
  if (free == nullptr) {
    ++dropped_;
    return;
  }
  engine::AudioSource* s = free->s.get();
  // Both explosion types share one clip. For other types the source keeps the clip it had, and if
  // it had none the call ends without a sound.
  if (type == ObjectsPool::ObjectType::Explosion || type == ObjectsPool::ObjectType::CarExplosion) s->SetClip(explosion);
  if (s->clip() == nullptr) return;
  // The blast is heard where it happens.
  if (free->go) free->go->transform().SetPosition(position);
  s->SetVolume(MusicDownVolume());
  PlaySource(s);
}

void SoundsMan::PlayCheckpointSound() { PlayFromPool(interfaceSources, reachedMileStone, 1.0f); }

void SoundsMan::PlayBackwash() { PlayFromPool(gameSoundsSources, pickupBackwash, MusicDownVolume()); }

// Uses a single source outside the pools, so a call while it still sounds starts it over instead
// of overlapping or being dropped.
void SoundsMan::PlayMetersOk() {
  Start();
  if (engine::AudioSource* s = metersSource.get(); s != nullptr && metersGood != nullptr) {
    s->SetClip(metersGood);
    PlaySource(s);
  }
}

void SoundsMan::PlayEndingTimeSound() {
  Start();
  engine::AudioSource* s = endingTimeSource.get();
  if (s == nullptr || timeOutClip == nullptr) return;
  if (s->clip() != timeOutClip) s->SetClip(timeOutClip);
  // Clears a place saved by an earlier pause, so a later unpause can't jump this fresh run of the
  // sound to it.
  endingTimeTime = 0.0f;
  PlaySource(s);
}

void SoundsMan::StopEndingTimeSound() {
  endingTimeTime = 0.0f;
  StopSource(endingTimeSource.get());
}

// endingTimeTime holds the place while paused, and 0 means nothing is held. Caught at 4.5 s, the
// source is stopped and 4.5 kept; a second pause finds it neither playing nor paused and returns,
// so the 4.5 survives until the unpause.
void SoundsMan::PauseEndingTimeSound(bool inPause) {
  engine::AudioSource* s = endingTimeSource.get();
  if (s == nullptr) return;
  if (inPause) {
    if (!s->isPlaying() && !s->isPaused()) return;
    endingTimeTime = s->time();
    s->Stop();
  } else if (endingTimeTime != 0.0f) {
    // Goes on from where the pause caught it (the play step alone would
    // start it over).
    PlaySource(s);
    // Must follow PlaySource, which rewinds the source to 0.
    s->SetTime(endingTimeTime);
    endingTimeTime = 0.0f;
  }
}

bool SoundsMan::EndingTimeSoundPlaying() const { return endingTimeSource && endingTimeSource->isPlaying(); }

// ---- music ----

void SoundsMan::FindSources() {
  found_.clear();
  engine::GameObject* root = LevelRootLink::Object();
  if (root != nullptr && useLevelRootToFindSources) {
    root->GetComponentsInChildren<engine::AudioSource>(found_, true);
  } else {
    gameObject()->engine().FindObjectsOfType<engine::AudioSource>(found_, true);
  }
}

// With no musicClip set nothing is music, so pause and the effects switch then treat each source
// as an effect.
bool SoundsMan::IsMusic(const engine::AudioSource* s) const {
  return musicClip != nullptr && s->clip() == musicClip;
}

// Has to run before musicClip takes a new tune, because the sources to stop are found by comparing
// with the old one. Clearing the field at the end marks the gap between tunes.
void SoundsMan::StopMusicSource() {
  if (engine::AudioSource* old = oldMusic.get()) lastMusicTime = old->time();
  if (musicClip == nullptr) return;
  FindSources();
  for (engine::AudioSource* s : found_) {
    if (IsMusic(s)) s->Stop();
  }
  musicClip = nullptr;
}

// Makes the source the current music in oldMusic and starts it from 0. The previous one is stopped
// first, which also covers a restart of the same source.
void SoundsMan::PlayMusicSource(engine::AudioSource* source) {
  if (engine::AudioSource* old = oldMusic.get()) old->Stop();
  if (source == nullptr) return;
  source->SetTime(0.0f);
  if (source->isActiveAndEnabled()) source->Play();
  oldMusic = source;
  lastMusicTime = 0.0f;
  // A tune started during a pause is started and then held at once, so OnResume finds it paused
  // and lets it go on.
  if (MasterPaused() && pauseMusic) source->Pause();
  source->SetMute(!musicOn);
}

void SoundsMan::PlayOffGameMusic() {
  Start();
  StopMusicSource();
  engine::AudioSource* m = musicSource.get();
  if (m == nullptr) return;
  musicVol = offGameBaseVolume;
  if (musicMainMenu == nullptr) return;
  m->SetClip(musicMainMenu);
  musicClip = musicMainMenu;
  PlayMusicSource(m);
  // PlayMusicSource sets the mute but not the volume; this step gives the source musicVol. It
  // needs musicClip already set, as it returns early on null.
  UpdateMusicOnOff();
}

void SoundsMan::StopOffGameMusic() {
  // Checks that the menu tune is the current one, so a late call can't cut off the in-run music.
  if (musicClip != nullptr && musicClip == musicMainMenu) StopMusicSource();
}

void SoundsMan::PlayInGameMusic() {
  Start();
  StopMusicSource();
  for (FxSoundSource& f : fxSources) {
    if (engine::AudioSource* s = f.s.get()) s->Stop();
  }
  if (engine::AudioSource* j = jingleSource.get()) j->Stop();
  engine::AudioSource* bg = bgSource.get();
  // The previous tune is already stopped here, so a world without in-run music stays silent.
  if (bg == nullptr || ingameMusic == nullptr) return;
  bg->SetClip(ingameMusic);
  bg->SetLoop(true);
  bg->SetMute(false);
  musicClip = ingameMusic;
  PlayMusicSource(bg);
}

// Drops any fade in progress and puts the volume back to full, so the next run doesn't begin with
// turned-down music or softened effects.
void SoundsMan::ResetIngameMusic() {
  changeBgVolume = false;
  isMusicDownActive = false;
  if (engine::AudioSource* bg = bgSource.get()) bg->SetVolume(1.0f);
  StopMusicSource();
}

bool SoundsMan::IsInGameMusicPlaying() const {
  const engine::AudioSource* bg = bgSource.get();
  return bg != nullptr && ingameMusic != nullptr && bg->clip() == ingameMusic && bg->isPlaying();
}

void SoundsMan::SetInGameMusic(const std::string& clipName) {
  if (clipName.empty()) return;
  engine::AudioClipPtr clip = engine::AudioClipLibrary::Get(clipName);
  if (clip == nullptr) {
    engine::Log::Warning("SoundsMan: no sound named '" + clipName + "' for the world's music; the music stays");
    return;
  }
  // Only the field changes; the tune now sounding goes on until PlayInGameMusic is called. Until
  // then IsInGameMusicPlaying is false, since the source still holds the old clip.
  ingameMusic = std::move(clip);
}

engine::AudioSource* SoundsMan::MusicSource() const { return musicSource.get(); }
engine::AudioSource* SoundsMan::BgSource() const { return bgSource.get(); }
engine::AudioSource* SoundsMan::EndingTimeSource() const { return endingTimeSource.get(); }
engine::AudioSource* SoundsMan::OldMusic() const { return oldMusic.get(); }

void SoundsMan::SetMusicVolume(float volume) {
  musicVol = volume;
  UpdateMusicOnOff();
}

// Between tunes there is nothing to update; PlayMusicSource applies the music switch to the next
// one itself.
void SoundsMan::UpdateMusicOnOff() {
  if (musicClip == nullptr) return;
  FindSources();
  for (engine::AudioSource* s : found_) {
    if (!IsMusic(s)) continue;
    // The in-run music's volume belongs to its fade.
    if (s != bgSource.get()) s->SetVolume(musicVol);
    s->SetMute(!musicOn);
  }
}

void SoundsMan::ApplySoundsSwitch() {
  FindSources();
  for (engine::AudioSource* s : found_) {
    if (s->clip() == nullptr || !IsMusic(s)) s->SetMute(!soundsOn);
  }
}

// ---- switches ----

void SoundsMan::ToggleMusicOnOff() {
  // Loads the stored switch before it is flipped. With 0 in the store, flipping the default true
  // would give off again instead of on.
  Start();
  musicOn = !musicOn;
  if (engine::SettingsStore* store = Store()) {
    store->SetInt(kMusicKey, musicOn ? 1 : 0);
    store->Save();
  }
  UpdateMusicOnOff();
}

void SoundsMan::ToggleSoundsOnOff() {
  Start();
  soundsOn = !soundsOn;
  if (engine::SettingsStore* store = Store()) {
    store->SetInt(kSoundsKey, soundsOn ? 1 : 0);
    store->Save();
  }
  ApplySoundsSwitch();
}

bool SoundsMan::MusicSwitch() {
  const engine::SettingsStore* store = Store();
  // Only the value 1 reads as on; with no store the switch counts as on.
  return store == nullptr || store->GetInt(kMusicKey, 1) == 1;
}

bool SoundsMan::SoundsSwitch() {
  const engine::SettingsStore* store = Store();
  return store == nullptr || store->GetInt(kSoundsKey, 1) == 1;
}

void SoundsMan::SetMusicSwitch(bool on) {
  // A started SoundsMan goes through its toggle, which updates the store and the sources together,
  // and only if the value differs. One that has not started will read the store in Start, so
  // writing there is enough.
  if (SoundsMan* live = Live(); live != nullptr && live->started_) {
    if (live->musicOn != on) live->ToggleMusicOnOff();
    return;
  }
  if (engine::SettingsStore* store = Store()) {
    store->SetInt(kMusicKey, on ? 1 : 0);
    store->Save();
  }
}

void SoundsMan::SetSoundsSwitch(bool on) {
  if (SoundsMan* live = Live(); live != nullptr && live->started_) {
    if (live->soundsOn != on) live->ToggleSoundsOnOff();
    return;
  }
  if (engine::SettingsStore* store = Store()) {
    store->SetInt(kSoundsKey, on ? 1 : 0);
    store->Save();
  }
}

// ---- fades ----

void SoundsMan::bgVolumeControl(bool down) {
  Start();
  isMusicDownActive = down;
  fadeStartTime = engine::Time::time();
  startVolume = bgSource ? bgSource->volume() : 1.0f;
  finalVolume = down ? kMusicDownVolume : 1.0f;
  changeBgVolume = true;
}

// Finds the car's volume interface by trying its components, and keeps the reference for later
// calls. If the car is destroyed, or none was there yet, the next call searches again.
void SoundsMan::PlayerEngine(float volume) {
  if (!playerEngineSound) {
    if (engine::GameObject* car = gameObject()->engine().FindWithTag("Player")) {
      std::vector<engine::Component*> components;
      car->GetComponents<engine::Component>(components);
      for (engine::Component* c : components) {
        if (dynamic_cast<PlayerEngineVolume*>(c) != nullptr) {
          playerEngineSound = c;
          break;
        }
      }
    }
  }
  if (auto* engineSound = dynamic_cast<PlayerEngineVolume*>(playerEngineSound.get())) {
    engineSound->UpdatePlayerEngineVolume(volume);
  }
}

void SoundsMan::OnUpdate() {
  if (!changeBgVolume || MasterPaused()) return;
  engine::AudioSource* bg = bgSource.get();
  if (bg == nullptr) {
    changeBgVolume = false;
    return;
  }
  const float elapsed = std::max(0.0f, engine::Time::time() - fadeStartTime);
  const float direction = finalVolume >= startVolume ? 1.0f : -1.0f;
  // Worked out from the start time and not added up per frame, so the frame rate doesn't matter.
  // Fading from 1 to 0.1, half a second gives 1 - 0.6 * 0.5 = 0.7, and the end comes after 0.9 /
  // 0.6 = 1.5 s.
  float volume = startVolume + direction * kFadeSpeed * elapsed;
  const bool reached = direction > 0.0f ? volume >= finalVolume : volume <= finalVolume;
  if (reached) {
    // Clamped to the target, as a long frame can carry the sum past it: after 2 s the formula
    // gives -0.2.
    volume = finalVolume;
    changeBgVolume = false;
  }
  bg->SetVolume(volume);
  PlayerEngine(volume);
}

// ---- pause and resume ----

void SoundsMan::PauseAll(bool rememberMusic) {
  if (engine::AudioSource* old = oldMusic.get()) lastMusicTime = old->time();
  FindSources();
  for (engine::AudioSource* s : found_) {
    if (!IsMusic(s)) {
      RecordState(s);
      s->Pause();
    } else {
      if (rememberMusic) RecordState(s);
      if (pauseMusic) s->Pause();
    }
  }
}

// A held source goes on from its place, a stopped one is started, and one already playing is left
// alone so that it doesn't begin again.
void SoundsMan::PlayAgain(engine::AudioSource* s) {
  if (!s->isActiveAndEnabled()) return;
  if (s->isPaused()) {
    s->UnPause();
  } else if (!s->isPlaying()) {
    s->Play();
  }
}

void SoundsMan::OnPause() {
  Start();
  PauseAll(false);
}

void SoundsMan::OnResume() {
  Start();
  FindSources();
  for (engine::AudioSource* s : found_) {
    if (IsMusic(s)) {
      if (!s->isPlaying() && pauseMusic) {
        if (s->isPaused()) {
          s->UnPause();
        } else if (s->isActiveAndEnabled()) {
          // Covers music that was stopped, not held, during the pause: it is started again at the
          // place last saved in lastMusicTime.
          s->SetTime(lastMusicTime);
          s->Play();
        }
      }
    } else if (RecordedPlaying(s)) {
      PlayAgain(s);
    }
  }
  // Played again, so no longer "was playing": a later resume without a
  // pause in between must not start them a second time.
  for (Recorded& r : recorded_) r.wasPlaying = false;
}

void SoundsMan::PauseMusicForced() {
  Start();
  if (engine::AudioSource* old = oldMusic.get()) {
    // Done directly because PauseAll leaves the music running when pauseMusic is off.
    old->Pause();
    lastMusicTime = old->time();
  }
  PauseAll(true);
}

void SoundsMan::ResumeForced() { OnResume(); }

void SoundsMan::OnAppPause(bool paused) {
  // Before Start there are no sources of its own to hold, and this call does not create them.
  if (!started_) return;
  // Going to the background, or coming back while the game stays paused:
  // everything holds. Coming back into a running game changes nothing here;
  // the master clock's resume plays the sounds again.
  if (!paused && !MasterPaused()) return;
  if (engine::AudioSource* old = oldMusic.get()) lastMusicTime = old->time();
  FindSources();
  for (engine::AudioSource* s : found_) {
    if (IsMusic(s) && !pauseMusic) continue;
    // Only sounding sources are touched, so those already held by a game pause keep the record
    // made then.
    if (s->isPlaying()) {
      RecordState(s);
      s->Pause();
    }
  }
}

void SoundsMan::OnAppFocus(bool /*focused*/) {}

#pragma once
// SoundsMan: the endless mode's one sound component. It owns small pools of
// audio sources (two positional effect sources, twenty interface sources,
// five pick-up and game sources) and plays the mode's music, interface
// effects, pick-ups and game sounds through them: each sound takes the first
// source of its pool that is not playing, and is dropped when they all are.
// It keeps the music and effects switches (persisted as "sm_mu" and
// "sm_sf"), fades the in-run music down and back up, and pauses and resumes
// every sound below the level root with the master clock.
//
// It never decides when a sound is due: the run controller, the pages, the
// traffic, the police and the player car call it. The player car's own
// sources (engine, horn, hits) and the police sirens start through
// PlaySource, so the effects switch and the pause reach them too.
//
// The switches can be read and set while no endless scene is loaded (the
// settings panel of the menu does that): the static MusicSwitch/SetMusicSwitch
// and SoundsSwitch/SetSoundsSwitch read and write the store and, when a
// SoundsMan is alive, apply the change to it at once.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "framework/objects_pool.h"
#include "framework/singleton.h"
#include "math/vector3g.h"

namespace engine {
class AudioSource;
class GameObject;
template <class E>
struct EnumNames;
}  // namespace engine

// Implemented by the player car's sound component: the music fade ducks the
// engine together with the music.
class PlayerEngineVolume {
public:
  virtual ~PlayerEngineVolume() = default;
  virtual void UpdatePlayerEngineVolume(float volume) = 0;
};

class SoundsMan : public Singleton<SoundsMan> {
  ENGINE_COMPONENT(SoundsMan)
public:
  enum class GeneralGameSounds : int { BackFromBoost = 0, RoadBlockSmash = 1, MissionCompleted = 2 };
  enum class SFXType : int { Click = 0, Go = 1, Nitro = 2 };

  struct FxSoundSource {
    engine::Ref<engine::GameObject> go;
    engine::Ref<engine::AudioSource> s;
  };

  static constexpr const char* kMusicKey = "sm_mu";
  static constexpr const char* kSoundsKey = "sm_sf";
  static constexpr int kInterfaceSources = 20;
  // Volume of the music while it is turned down, and the pace of a fade
  // (volume per second of game time).
  static constexpr float kMusicDownVolume = 0.1f;
  static constexpr float kFadeSpeed = 0.6f;
  // Volume of the game and effect sounds while the music is turned down.
  static constexpr float kDuckedEffectVolume = 0.5f;

  // ---- editor data: the clips (an empty one plays nothing) ----
  float offGameBaseVolume = 1.0f;
  engine::AudioClipPtr reachedMileStone;
  engine::AudioClipPtr missionCompleted;
  engine::AudioClipPtr pickupGallon;
  engine::AudioClipPtr pickupBackwash;
  engine::AudioClipPtr pickupCoin;
  engine::AudioClipPtr pickupCoinS;
  engine::AudioClipPtr pickupMagnet;
  engine::AudioClipPtr pickupShield;
  engine::AudioClipPtr pickupNitro;
  engine::AudioClipPtr nitroStartClip;
  engine::AudioClipPtr nitroExplosion;
  engine::AudioClipPtr metersGood;
  engine::AudioClipPtr backToNormal;
  engine::AudioClipPtr musicMainMenu;
  engine::AudioClipPtr click;
  engine::AudioClipPtr go;
  engine::AudioClipPtr horn;
  engine::AudioClipPtr dipper;
  engine::AudioClipPtr timeOutClip;
  engine::AudioClipPtr falshCar;
  engine::AudioClipPtr explosion;
  engine::AudioClipPtr roadBlockHit;
  engine::AudioClipPtr engineLoop;
  std::vector<engine::AudioClipPtr> bangs;
  engine::AudioClipPtr ingameMusic;
  // Siren of the police cars (their own looping sources take it).
  engine::AudioClipPtr siren;

  int gameSourcesNumber = 5;
  int fxSourcesNum = 2;
  bool pauseMusic = true;
  bool useLevelRootToFindSources = true;

  // ---- the switches ----
  bool MusicOn() const { return musicOn; }
  bool SoundsOn() const { return soundsOn; }
  void ToggleMusicOnOff();
  void ToggleSoundsOnOff();
  // For the settings panels, in or out of a run: the stored switch (on when
  // never set), and setting it (stored at once; applied to the live
  // SoundsMan, if any).
  static bool MusicSwitch();
  static void SetMusicSwitch(bool on);
  static bool SoundsSwitch();
  static void SetSoundsSwitch(bool on);

  // ---- sounds ----
  void PlaySFX(SFXType type);
  void PlayGeneralGameSound(GeneralGameSounds type);
  void PlayBonusCollected(ObjectsPool::ObjectType bonusType);
  void PlayFxSoundInPosition(const Vector3G& position, ObjectsPool::ObjectType type);
  void PlayCheckpointSound();
  // The whoosh of slipping into a draft (a game source).
  void PlayBackwash();
  void PlayMetersOk();
  void PlayEndingTimeSound();
  void StopEndingTimeSound();
  void PauseEndingTimeSound(bool inPause);
  bool EndingTimeSoundPlaying() const;
  // The common play step of every sound: from the start while the game
  // runs; while it is paused only when playInPause (and effects are on), as
  // a one-shot at the camera. Muted while effects are off.
  void PlaySource(engine::AudioSource* source, bool playInPause = false);
  // Records the source's place and playing state, then stops it.
  void StopSource(engine::AudioSource* source);

  // ---- music ----
  void PlayInGameMusic();
  void PlayOffGameMusic();
  void StopOffGameMusic();
  void ResetIngameMusic();
  bool IsInGameMusicPlaying() const;
  // The in-run music of the world now loaded (its clip by name; an unknown
  // name keeps the current one, with a warning).
  void SetInGameMusic(const std::string& clipName);
  // Fades the in-run music down to 0.1 (true) or back up to 1 (false).
  void bgVolumeControl(bool down);
  bool IsMusicDownActive() const { return isMusicDownActive; }
  bool IsFading() const { return changeBgVolume; }
  float MusicVolume() const { return musicVol; }
  void SetMusicVolume(float volume);
  void PauseMusicForced();
  void ResumeForced();

  // ---- for tests and the autopilot ----
  // Sources of each pool, in pool order.
  const std::vector<engine::Ref<engine::AudioSource>>& InterfaceSources() const { return interfaceSources; }
  const std::vector<engine::Ref<engine::AudioSource>>& GameSources() const { return gameSoundsSources; }
  const std::vector<FxSoundSource>& FxSources() const { return fxSources; }
  engine::AudioSource* MusicSource() const;
  engine::AudioSource* BgSource() const;
  engine::AudioSource* EndingTimeSource() const;
  engine::AudioSource* OldMusic() const;
  // The clip that counts as music now (none between tunes).
  const engine::AudioClipPtr& MusicClip() const { return musicClip; }
  // Sounds dropped because their pool was busy, since the scene started.
  int DroppedSounds() const { return dropped_; }
  // Every clip name field of the component with its clip, for the check
  // that no name in the data is left without a sound.
  std::vector<std::pair<std::string, engine::AudioClipPtr>> NamedClips() const;

  // ---- messages ----
  void OnPause();
  void OnResume();
  void PlayerIsDead() {}

  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnAppPause(bool paused) override;
  void OnAppFocus(bool focused) override;

private:
  void Start();
  engine::AudioSource* NewSource(engine::GameObject* on, float volume, bool loop);
  engine::AudioSource* FirstFree(const std::vector<engine::Ref<engine::AudioSource>>& pool);
  void PlayFromPool(const std::vector<engine::Ref<engine::AudioSource>>& pool, const engine::AudioClipPtr& clip,
                    float volume, bool playInPause = false);
  float MusicDownVolume() const { return isMusicDownActive ? kDuckedEffectVolume : 1.0f; }
  bool MasterPaused() const;
  // Every audio source of the scene (below the level root, inactive ones
  // too), into found_.
  void FindSources();
  bool IsMusic(const engine::AudioSource* s) const;
  void StopMusicSource();
  void PlayMusicSource(engine::AudioSource* source);
  void UpdateMusicOnOff();
  void ApplySoundsSwitch();
  void RecordState(engine::AudioSource* s);
  bool RecordedPlaying(const engine::AudioSource* s) const;
  void PauseAll(bool rememberMusic);
  void PlayerEngine(float volume);
  static void PlayAgain(engine::AudioSource* s);

  std::vector<FxSoundSource> fxSources;
  engine::Ref<engine::Component> playerEngineSound;
  std::vector<engine::Ref<engine::AudioSource>> gameSoundsSources;
  std::vector<engine::Ref<engine::AudioSource>> interfaceSources;
  bool changeBgVolume = false;
  bool isMusicDownActive = false;
  bool musicOn = true;
  bool soundsOn = true;
  float fadeStartTime = -1.0f;
  float startVolume = 1.0f;
  float finalVolume = kMusicDownVolume;
  float lastMusicTime = 0.0f;
  float endingTimeTime = 0.0f;
  float musicVol = 1.0f;
  engine::Ref<engine::AudioSource> musicSource;
  engine::Ref<engine::AudioSource> jingleSource;
  engine::Ref<engine::AudioSource> endingTimeSource;
  engine::Ref<engine::AudioSource> bgSource;
  engine::Ref<engine::AudioSource> bonusSource;
  engine::Ref<engine::AudioSource> metersSource;
  engine::Ref<engine::AudioSource> oldMusic;
  // What each source was doing when it was last recorded (pause, stop).
  struct Recorded {
    engine::Ref<engine::AudioSource> source;
    bool wasPlaying = false;
    float timePlayed = 0.0f;
  };
  std::vector<Recorded> recorded_;
  static constexpr size_t kRecordedRoom = 128;
  engine::AudioClipPtr musicClip;

  bool started_ = false;
  int dropped_ = 0;
  std::vector<engine::AudioSource*> found_;  // reused, so a pause allocates once
};

template <>
struct engine::EnumNames<SoundsMan::GeneralGameSounds> {
  static constexpr std::array<std::pair<SoundsMan::GeneralGameSounds, const char*>, 3> values{{
      {SoundsMan::GeneralGameSounds::BackFromBoost, "BackFromBoost"},
      {SoundsMan::GeneralGameSounds::RoadBlockSmash, "RoadBlockSmash"},
      {SoundsMan::GeneralGameSounds::MissionCompleted, "MissionCompleted"},
  }};
};

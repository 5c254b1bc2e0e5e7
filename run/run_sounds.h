#pragma once
// RunSounds: the sounds of an endless run, played for the run controller -
// the "Go" of the start, nitro, pick-ups, the time-running-out loop, the
// in-run and off-game music and the warning clip of a nitro running out.
//
// It holds only the operations the run controller calls, under the names
// the endless sound manager will give them; the source pools, the music and
// effects switches, the fades and the pause handling come with that
// manager.

#include <array>
#include <utility>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/objects_pool.h"

namespace engine {
class AudioSource;
template <class E>
struct EnumNames;
}  // namespace engine

class RunSounds : public engine::Component {
  ENGINE_COMPONENT(RunSounds)
public:
  enum class SFXType : int { Click = 0, Go = 1, Nitro = 2 };
  enum class GeneralGameSounds : int { BackFromBoost = 0, RoadBlockSmash = 1, MissionCompleted = 2 };

  // Editor data: the clips (an empty one plays nothing).
  engine::AudioClipPtr reachedMileStone;
  engine::AudioClipPtr pickupGallon;
  engine::AudioClipPtr pickupCoin;
  engine::AudioClipPtr pickupCoinS;
  engine::AudioClipPtr pickupMagnet;
  engine::AudioClipPtr pickupShield;
  engine::AudioClipPtr pickupNitro;
  engine::AudioClipPtr nitroExplosion;
  engine::AudioClipPtr backToNormal;
  engine::AudioClipPtr musicMainMenu;
  engine::AudioClipPtr click;
  engine::AudioClipPtr go;
  engine::AudioClipPtr timeOutClip;
  engine::AudioClipPtr falshCar;
  engine::AudioClipPtr roadBlockHit;
  engine::AudioClipPtr missionCompleted;
  engine::AudioClipPtr ingameMusic;
  float musicVolume = 0.5f;

  void PlaySFX(SFXType type);
  void PlayGeneralGameSound(GeneralGameSounds type);
  void PlayBonusCollected(ObjectsPool::ObjectType bonusType);
  void PlayCheckpointSound();
  void PlayEndingTimeSound();
  void StopEndingTimeSound();
  bool EndingTimeSoundPlaying() const;
  void PlayInGameMusic();
  bool IsInGameMusicPlaying() const;
  void ResetIngameMusic();
  void PlayOffGameMusic();
  // From the start.
  void PlaySource(engine::AudioSource* source);
  const engine::AudioClipPtr& WarningClip() const { return falshCar; }

  void OnCreate() override;

  // Effects play on a few sources of their own, the first free one each
  // time (a sound that finds them all busy is dropped), so a sound costs
  // no new voice once each source has played.
  static constexpr int kEffectSources = 5;

private:
  void OneShot(const engine::AudioClipPtr& clip);

  std::array<engine::Ref<engine::AudioSource>, kEffectSources> effects_;
  engine::Ref<engine::AudioSource> music_;
  engine::Ref<engine::AudioSource> endingTime_;
};

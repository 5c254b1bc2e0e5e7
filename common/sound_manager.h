#pragma once
// soundManager: the career screens' sound-effect player. The first copy
// created registers itself as `instance` and is kept across scene loads; a
// copy met later (the menu scene loaded again, a level's fallback copy)
// leaves the registered one in place and does nothing. Callers reach it only
// through instance() and skip the sound when there is none.
//
// One-shots play on `source`; the siren is a looping source on its own child
// object `sirenLoop`, playing exactly while that object is shown.

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

class soundManager : public engine::Component {
  ENGINE_COMPONENT(soundManager)
public:
  // The registered copy, or null.
  static soundManager* instance() { return instance_.get(); }
  // The registered copy's click, when there is one.
  static void ClickIfPresent();

  engine::AudioClipPtr click;
  engine::AudioClipPtr destinationReached;
  engine::AudioClipPtr goodJob;
  engine::AudioClipPtr trafficViolation;
  engine::AudioClipPtr rightTurn;
  engine::AudioClipPtr leftTurn;
  engine::AudioClipPtr bushorn;
  engine::AudioClipPtr trafichorn;
  engine::AudioClipPtr busreverse;
  engine::AudioClipPtr enginstart;
  engine::AudioClipPtr checkpoints;
  engine::AudioClipPtr typing;
  engine::AudioClipPtr opendoor;

  engine::Ref<engine::AudioSource> source;
  engine::Ref<engine::GameObject> sirenLoop;

  void Click();
  void PlayClip(const engine::AudioClipPtr& clip);
  void PlayStopSirenLoop(bool state);

  void OnCreate() override;
  void OnDestroy() override;

private:
  static engine::Ref<soundManager> instance_;
};

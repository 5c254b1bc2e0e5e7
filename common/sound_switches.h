#pragma once
// The player's music and effects switches, one pair for the whole game:
// "sm_mu" and "sm_sf" in the settings store, 1 = on (also when missing),
// 0 = off. The endless side's sound manager keeps the same two keys, so a
// switch set in one settings panel holds in every scene.
//
// SoundSwitches (on the career scenes' sound player) makes the career side
// follow them: a source playing music (a clip named "music...") is muted
// when the music is off, every other source of the loaded scenes when the
// effects are off.
// It applies them when shown, at once after a change, and again every
// second for sources that appeared since (a truck shown, a scene added).

#include <cstdint>
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
}

namespace sound_switches {
inline constexpr const char* kMusicKey = "sm_mu";
inline constexpr const char* kEffectsKey = "sm_sf";

bool MusicOn();
bool EffectsOn();
// Stored and saved at once.
void SetMusic(bool on);
void SetEffects(bool on);
// Goes up on every change, so whoever applies the switches can notice.
uint32_t changes();
}  // namespace sound_switches

class SoundSwitches : public engine::Component {
  ENGINE_COMPONENT(SoundSwitches)
public:
  float recheckSeconds = 1.0f;

  void OnEnable() override;
  void OnUpdate() override;
  // Mutes and unmutes every source of the loaded scenes now.
  void Apply();

private:
  static bool IsMusic(const engine::AudioSource* s);
  uint32_t applied_ = 0;
  float sinceApplied_ = 0.0f;
};

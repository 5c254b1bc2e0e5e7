/*
 * Keeps the two sound switches in the settings store and mutes audio sources to match. A write
 * saves the value and raises a shared counter; each SoundSwitches compares that counter with the
 * one it last applied, so the settings code needs no link to the components.
 */
#include "common/sound_switches.h"

#include "engine/audio/audio_source.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/settings/settings_store.h"

namespace {

uint32_t& Changes() {
  // Starts at 1 while applied_ starts at 0, so a component that has not applied yet counts as out
  // of date.
  static uint32_t changes = 1;
  return changes;
}

bool Read(const char* key) {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  return e == nullptr || e->settings().GetInt(key, 1) != 0;
}

void Write(const char* key, bool on) {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  if (e == nullptr) return;
  e->settings().SetInt(key, on ? 1 : 0);
  e->settings().Save();
  // Raised after the new value is stored, so a pass set off by the change reads that value.
  ++Changes();
}

}  // namespace

namespace sound_switches {
bool MusicOn() { return Read(kMusicKey); }
bool EffectsOn() { return Read(kEffectsKey); }
void SetMusic(bool on) { Write(kMusicKey, on); }
void SetEffects(bool on) { Write(kEffectsKey, on); }
uint32_t changes() { return Changes(); }
}  // namespace sound_switches

ENGINE_DEFINE_COMPONENT(SoundSwitches)
void SoundSwitches::Declare(engine::ComponentDecl<SoundSwitches>& d) {
  d.Field("recheckSeconds", &SoundSwitches::recheckSeconds);
}

void SoundSwitches::OnEnable() { Apply(); }

void SoundSwitches::OnUpdate() {
  // Real time: the pause panel (time scale 0) is where the switches change.
  sinceApplied_ += engine::Time::unscaledDeltaTime();
  if (applied_ != sound_switches::changes() || sinceApplied_ >= recheckSeconds) Apply();
}

bool SoundSwitches::IsMusic(const engine::AudioSource* s) {
  const engine::AudioClipPtr& clip = s->clip();
  // Searching back from position 0 tests only the start: "music_menu" matches, "menu_music" does
  // not. A source without a clip counts as an effect.
  return clip != nullptr && clip->name().rfind("music", 0) == 0;
}

void SoundSwitches::Apply() {
  applied_ = sound_switches::changes();
  sinceApplied_ = 0.0f;
  struct Pass {
    bool musicOn, effectsOn;
  } pass{sound_switches::MusicOn(), sound_switches::EffectsOn()};
  // One pointer captured: the walk's function object needs no allocation.
  gameObject()->engine().ForEachObject(
      [p = &pass](engine::GameObject* o) {
        for (const auto& c : o->components()) {
          if (auto* s = dynamic_cast<engine::AudioSource*>(c.get())) {
            s->SetMute(IsMusic(s) ? !p->musicOn : !p->effectsOn);
          }
        }
        return true;
      },
      true);
}

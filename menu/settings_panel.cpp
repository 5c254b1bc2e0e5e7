/*
 * Shows the music, effects and graphics settings as button labels and changes them on a press. The
 * component keeps no copy of a setting: a handler reads the stored value, writes the new one and
 * calls Refresh, which reads everything back into the labels. Enabling the card refreshes too, so
 * a change made elsewhere while it was hidden appears when it opens.
 */
#include "menu/settings_panel.h"

#include "common/sound_manager.h"
#include "common/sound_switches.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/scene_resolution.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_operations.h"

ENGINE_DEFINE_COMPONENT(SettingsPanel)
void SettingsPanel::Declare(engine::ComponentDecl<SettingsPanel>& d) {
  d.Field("musicTxt", &SettingsPanel::musicTxt);
  d.Field("effectsTxt", &SettingsPanel::effectsTxt);
  d.Field("graphicsTxt", &SettingsPanel::graphicsTxt);
  engine::DeclareOperation(d, "ToggleMusic", &SettingsPanel::ToggleMusic);
  engine::DeclareOperation(d, "ToggleEffects", &SettingsPanel::ToggleEffects);
  engine::DeclareOperation(d, "NextGraphicsQuality", &SettingsPanel::NextGraphicsQuality);
  engine::DeclareOperation(d, "Close", &SettingsPanel::Close);
}

namespace {

const char* QualityLabel(engine::GraphicsQuality q) {
  switch (q) {
    case engine::GraphicsQuality::Low: return "GRAPHICS: LOW";
    case engine::GraphicsQuality::Medium: return "GRAPHICS: MEDIUM";
    case engine::GraphicsQuality::High: return "GRAPHICS: HIGH";
    // Auto leaves the switch for the final return, which also covers a number outside the four
    // named values.
    case engine::GraphicsQuality::Auto: break;
  }
  return "GRAPHICS: AUTO";
}

}  // namespace

void SettingsPanel::OnEnable() { Refresh(); }

engine::GraphicsQuality SettingsPanel::Quality() {
  return engine::SceneResolution::FromSetting(gameObject()->engine().settings().GetInt(engine::kGraphicsQualityKey, 0));
}

void SettingsPanel::Refresh() {
  // Each label is checked on its own, so a card lacking one still updates the others.
  if (engine::Text* t = musicTxt.get()) t->SetText(sound_switches::MusicOn() ? "MUSIC: ON" : "MUSIC: OFF");
  if (engine::Text* t = effectsTxt.get()) t->SetText(sound_switches::EffectsOn() ? "EFFECTS: ON" : "EFFECTS: OFF");
  if (engine::Text* t = graphicsTxt.get()) t->SetText(QualityLabel(Quality()));
}

void SettingsPanel::NextGraphicsQuality() {
  soundManager::ClickIfPresent();
  // The remainder wraps the last of the four values to the first: 3 + 1 = 4, and 4 % 4 = 0.
  const int next = (static_cast<int>(Quality()) + 1) % 4;
  gameObject()->engine().settings().SetInt(engine::kGraphicsQualityKey, next);
  Refresh();
}

void SettingsPanel::ToggleMusic() {
  soundManager::ClickIfPresent();
  sound_switches::SetMusic(!sound_switches::MusicOn());
  Refresh();
}

void SettingsPanel::ToggleEffects() {
  sound_switches::SetEffects(!sound_switches::EffectsOn());
  soundManager::ClickIfPresent();  // heard when they come back on
  Refresh();
}

void SettingsPanel::Close() {
  soundManager::ClickIfPresent();
  // Hides the object that carries this component, so showing it again runs OnEnable and renews the
  // labels.
  gameObject()->SetActive(false);
}

#include "menu/settings_panel.h"

#include "common/sound_manager.h"
#include "common/sound_switches.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_operations.h"

ENGINE_DEFINE_COMPONENT(SettingsPanel)
void SettingsPanel::Declare(engine::ComponentDecl<SettingsPanel>& d) {
  d.Field("musicTxt", &SettingsPanel::musicTxt);
  d.Field("effectsTxt", &SettingsPanel::effectsTxt);
  engine::DeclareOperation(d, "ToggleMusic", &SettingsPanel::ToggleMusic);
  engine::DeclareOperation(d, "ToggleEffects", &SettingsPanel::ToggleEffects);
  engine::DeclareOperation(d, "Close", &SettingsPanel::Close);
}

void SettingsPanel::OnEnable() { Refresh(); }

void SettingsPanel::Refresh() {
  if (engine::Text* t = musicTxt.get()) t->SetText(sound_switches::MusicOn() ? "MUSIC: ON" : "MUSIC: OFF");
  if (engine::Text* t = effectsTxt.get()) t->SetText(sound_switches::EffectsOn() ? "EFFECTS: ON" : "EFFECTS: OFF");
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
  gameObject()->SetActive(false);
}

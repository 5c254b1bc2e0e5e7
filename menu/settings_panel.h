#pragma once
// SettingsPanel: the settings card of the menu and of a level's pause
// panel: the music and effects switches (kept for the whole game, see
// common/sound_switches.h) and the controls. Each switch is a button whose
// label says its state ("MUSIC: ON"); the card closes with its CLOSE button
// or Escape. The renderer has no quality levels to choose from, so there
// is no graphics choice.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

class SettingsPanel : public engine::Component {
  ENGINE_COMPONENT(SettingsPanel)
public:
  engine::Ref<engine::Text> musicTxt, effectsTxt;

  void OnEnable() override;
  void ToggleMusic();
  void ToggleEffects();
  void Close();

private:
  void Refresh();
};

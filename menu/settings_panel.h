#pragma once
// SettingsPanel: the settings card of the menu and of a level's pause
// panel: the music and effects switches (kept for the whole game, see
// common/sound_switches.h), the graphics quality and the controls. Each
// switch is a button whose label says its state ("MUSIC: ON"); the quality
// button steps through auto, low, medium and high ("GRAPHICS: AUTO"), kept
// in the settings store where the renderer reads it each frame (see
// engine/render/scene_resolution.h), so a change shows at once. The card
// closes with its CLOSE button or Escape.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Text;
enum class GraphicsQuality;
}

class SettingsPanel : public engine::Component {
  ENGINE_COMPONENT(SettingsPanel)
public:
  engine::Ref<engine::Text> musicTxt, effectsTxt, graphicsTxt;

  void OnEnable() override;
  void ToggleMusic();
  void ToggleEffects();
  // Auto -> low -> medium -> high -> auto.
  void NextGraphicsQuality();
  void Close();

private:
  void Refresh();
  engine::GraphicsQuality Quality();
};

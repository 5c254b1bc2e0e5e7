#pragma once
// ControlsHint: the keys and the touch controls of the role being played,
// on a card. On the start panel it is shown on the very first play only
// ("controlsHintSeen" in the settings store is set once the player has
// seen it); the pause panel's controls card shows it whenever it is opened.
// With the hint hidden, `centreWhenHidden` (the start panel's own card) is
// moved back to the middle of the screen.

#include "career/control_type.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class ControlsHint : public engine::Component {
  ENGINE_COMPONENT(ControlsHint)
public:
  static constexpr const char* kSeenKey = "controlsHintSeen";

  engine::Ref<engine::Text> titleTxt, keysTxt, touchTxt;
  bool firstPlayOnly = false;
  engine::Ref<engine::RectTransform> centreWhenHidden;

  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

  // The texts for a role (also used by tests and the settings card).
  static const char* Title(controlType role);
  static const char* Keys(controlType role);
  static const char* Touch(controlType role);

private:
  void Fill();
  int shownRole_ = -1;
  bool showing_ = false;
};

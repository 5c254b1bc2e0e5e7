/*
 * Shows the control help for the role being played and rewrites it when that role changes.
 * Enabling decides whether the card appears at all; while it is up, each update compares the
 * current role with the last one written, and disabling records that a first-play card has been
 * seen. The text lookups are static and hold no state, so they work without a card.
 */
#include "career/controls_hint.h"

#include "career/game_manager.h"
#include "common/constant.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

ENGINE_DEFINE_COMPONENT(ControlsHint)
void ControlsHint::Declare(engine::ComponentDecl<ControlsHint>& d) {
  d.Field("titleTxt", &ControlsHint::titleTxt);
  d.Field("keysTxt", &ControlsHint::keysTxt);
  d.Field("touchTxt", &ControlsHint::touchTxt);
  d.Field("firstPlayOnly", &ControlsHint::firstPlayOnly);
  d.Field("centreWhenHidden", &ControlsHint::centreWhenHidden);
}

// CarControls leaves the switch and shares the final return, so a value outside the three roles
// also gets the truck's text. Keys and Touch are built the same way.
const char* ControlsHint::Title(controlType role) {
  switch (role) {
    case controlType::Thirdperson: return "CONTROLS: ON FOOT";
    case controlType::helicontrols: return "CONTROLS: HELICOPTER";
    case controlType::CarControls: break;
  }
  return "CONTROLS: TRUCK";
}

const char* ControlsHint::Keys(controlType role) {
  switch (role) {
    case controlType::Thirdperson:
      return "W A S D or arrows: walk\nSpace: jump    Mouse: look round\nEsc: pause";
    case controlType::helicontrols:
      return "W / S: fly forward / back    A / D: turn\nE or Space: up    Q or Shift: down\nEsc: pause";
    case controlType::CarControls: break;
  }
  return "W or Up: drive    A D or Left Right: steer\nS or Down: brake, then reverse    R: reverse\n"
         "H: horn    L: lights    Esc: pause";
}

const char* ControlsHint::Touch(controlType role) {
  switch (role) {
    case controlType::Thirdperson:
      return "Touch: the stick on the left walks, drag on the right to look, JUMP to jump.";
    case controlType::helicontrols:
      return "Touch: the stick on the left flies and turns, UP and DOWN on the right.";
    case controlType::CarControls: break;
  }
  return "Touch: GO and STOP on the right (hold STOP or REV to back up), the arrows on the left steer.";
}

void ControlsHint::OnEnable() {
  showing_ = !firstPlayOnly || constant::getSavedInt(kSeenKey) == 0;
  if (!showing_) {
    if (engine::RectTransform* card = centreWhenHidden.get()) {
      card->SetAnchoredPosition(engine::Vector2(0, card->anchoredPosition().y));
    }
    // showing_ is already false here, so an OnDisable set off by this call leaves the seen key
    // alone.
    gameObject()->SetActive(false);
    return;
  }
  // No role has the value -1, so the next Fill writes the texts even if the role is unchanged.
  shownRole_ = -1;
  Fill();
}

// The role is set at the level's first frame, after the panels are shown.
void ControlsHint::OnUpdate() { Fill(); }

void ControlsHint::OnDisable() {
  // The key is written on closing, and only by a card that was really shown.
  if (showing_ && firstPlayOnly) constant::setSavedInt(kSeenKey, 1);
  showing_ = false;
}

void ControlsHint::Fill() {
  GameManager* gm = GameManager::instance();
  // Without a GameManager the truck's texts are used.
  const controlType role = gm != nullptr ? gm->controltype : controlType::CarControls;
  if (static_cast<int>(role) == shownRole_) return;
  shownRole_ = static_cast<int>(role);
  if (engine::Text* t = titleTxt.get()) t->SetText(Title(role));
  if (engine::Text* t = keysTxt.get()) t->SetText(Keys(role));
  if (engine::Text* t = touchTxt.get()) t->SetText(Touch(role));
}

/*
 * Builds ready-wired touch controls as object trees under a given parent and returns the root of
 * each. Build() picks the set for a role, makes a full-stretch group and fills it through the same
 * Make functions that other layouts can call. Those functions first see that the action names
 * exist in the map, then create the rectangle and graphics, and last add the touch component that
 * drives the actions. Nothing is kept here between calls; the created objects hold all the state.
 */
#include "engine/touch/controls_layout.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/action_map.h"
#include "engine/input/input_actions.h"
#include "engine/touch/touch_button.h"
#include "engine/touch/touch_joystick.h"
#include "engine/touch/touch_look_pad.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"

namespace engine {

namespace {

// Controls that exist only on screen still need their action.
void EnsureAction(const std::string& name) {
  if (name.empty()) return;
  // Defined only when missing, so an action that already has bindings keeps them. Without a map
  // nothing is defined.
  if (ActionMap* map = InputActions::Map(); map != nullptr && !map->Has(name)) map->Define(name);
}

GameObject* Group(GameObject* parent, const char* name) {
  GameObject* g = parent->engine().CreateObject(name, parent);
  g->AddComponent<RectTransform>()->Stretch();
  return g;
}

Image* Disc(GameObject* o, Color fill, float outline, Color outlineColor) {
  Image* img = o->AddComponent<Image>();
  img->SetColor(fill);
  img->SetCornerRadius(10000.0f);  // round whatever the size
  img->SetOutline(outline, outlineColor);
  return img;
}

}  // namespace

GameObject* ControlsLayout::MakeJoystick(GameObject* parent, const std::string& name, const std::string& actionX,
                                         const std::string& actionY, Vector2 anchor, Vector2 offset, float size,
                                         bool floating, Vector2 areaSize) {
  EnsureAction(actionX);
  EnsureAction(actionY);
  // A floating stick needs both sides of areaSize positive; otherwise the area is just the stick's
  // square. With the default 250 stick, the on-foot layout asks for 475 x 375.
  const Vector2 area = floating && areaSize.x > 0 && areaSize.y > 0 ? areaSize : Vector2(size, size);
  GameObject* o = ui::MakeRect(parent, name, anchor, area, offset);
  // The touch area: invisible but catching touches.
  o->AddComponent<Image>()->SetColor(Color(1, 1, 1, 0));

  GameObject* base = ui::MakeRect(o, "Base", {0.5f, 0.5f}, {size, size});
  if (floating) {
    // Resting in the same place as a fixed stick would be.
    base->GetComponent<RectTransform>()->SetAnchors({0, 0}, {0, 0});
    base->GetComponent<RectTransform>()->SetPivot({0.5f, 0.5f});
    // With a point anchor in the area's corner and a centred pivot, this position is the circle's
    // centre: (125, 125) for a size of 250, however large the area is.
    base->GetComponent<RectTransform>()->SetAnchoredPosition({size * 0.5f, size * 0.5f});
  }
  Image* ring = Disc(base, Color(0.08f, 0.1f, 0.16f, 0.38f), 4.0f, Color(1, 1, 1, 0.55f));
  // Neither ring nor knob catches touches, so they land on the transparent area image of the
  // object that carries the TouchJoystick.
  ring->SetRaycastTarget(false);
  // The knob is a child of the base, so it travels along when a floating base jumps to the thumb.
  GameObject* knob = ui::MakeRect(base, "Knob", {0.5f, 0.5f}, {size * 0.42f, size * 0.42f});
  Image* k = Disc(knob, Color(0.95f, 0.96f, 1.0f, 0.9f), 3.0f, Color(0.1f, 0.12f, 0.2f, 0.35f));
  k->SetGradient(Color(0.74f, 0.78f, 0.86f, 0.9f));
  k->SetShadow(Color(0, 0, 0, 0.35f), {0, -4}, 8);
  k->SetRaycastTarget(false);

  auto* stick = o->AddComponent<TouchJoystick>();
  stick->actionX = actionX;
  stick->actionY = actionY;
  stick->floating = floating;
  stick->base = base;
  stick->knob = knob;
  // Half the base's size, 125 for 250, lets the knob's centre travel as far as the ring's edge.
  stick->radius = size * 0.5f;
  // Enabled already: let the knob take the pressed tint now.
  stick->SetEnabled(false);
  // OnEnable reads `knob`, which was still empty when the component was added, so this toggle has
  // to stay after the assignments above.
  stick->SetEnabled(true);
  return o;
}

GameObject* ControlsLayout::MakeLookPad(GameObject* parent, const std::string& name, const std::string& actionX,
                                        const std::string& actionY, Vector2 anchorMin, Vector2 anchorMax) {
  EnsureAction(actionX);
  EnsureAction(actionY);
  GameObject* o = parent->engine().CreateObject(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->SetAnchors(anchorMin, anchorMax);
  // Without extra size the pad fills exactly the span between its anchors, so it scales with the
  // parent.
  rt->SetSizeDelta({0, 0});
  // Faintly visible, so a player sees where the camera can be turned.
  Image* img = o->AddComponent<Image>();
  img->SetColor(Color(1, 1, 1, 0.035f));
  img->SetCornerRadius(36.0f);
  img->SetOutline(2.0f, Color(1, 1, 1, 0.07f));
  auto* pad = o->AddComponent<TouchLookPad>();
  pad->actionX = actionX;
  pad->actionY = actionY;
  // Pressing the pad should not flash it.
  pad->SetColors(Color::White(), Color::White(), Color::White(), Color(1, 1, 1, 0.5f));
  Text* hint = ui::MakeText(o, "Hint", "\u2190 \u2192", 30.0f, {0.5f, 0.5f}, {200, 60}, {0, 0}, Color(1, 1, 1, 0.22f));
  // A finger that lands on the arrows must still reach the pad beneath them.
  hint->SetRaycastTarget(false);
  return o;
}

GameObject* ControlsLayout::MakeHoldButton(GameObject* parent, const std::string& name, const std::string& label,
                                           const std::string& action, float value, Vector2 anchor, Vector2 offset,
                                           float size, Color color) {
  EnsureAction(action);
  Button* b = ui::MakeButton(parent, name, label, anchor, {size, size}, offset, color);
  if (Image* body = b->GetComponent<Image>()) {
    // Half the side as corner radius turns the square into a circle, 70 for a 140 button.
    body->SetCornerRadius(size * 0.5f);
    body->SetOutline(4.0f, Color(1, 1, 1, 0.45f));
  }
  // Added after the Button, because TouchButton looks for one on its own object when it is
  // enabled. The action and value can follow later, since they are read only at a press.
  auto* hold = b->gameObject()->AddComponent<TouchButton>();
  hold->action = action;
  hold->value = value;
  return b->gameObject();
}

GameObject* ControlsLayout::Build(ControlsRole role, GameObject* parent, const ControlsLayoutOptions& o) {
  const float b = o.buttonSize, m = o.margin;
  switch (role) {
    case ControlsRole::Truck: {
      GameObject* g = Group(parent, "TruckControls");
      MakeHoldButton(g, "SteerLeft", "\u25C0", o.steerAction, -1.0f, {0, 0}, {m, m}, b, o.buttonColor);
      // Both arrows drive one action with opposite values. The anchor is also the pivot, so
      // offsets place the button's lower left corner: 36 + 140 + 21.6 = 197.6 by default, a gap of
      // 21.6 after the left arrow.
      MakeHoldButton(g, "SteerRight", "\u25B6", o.steerAction, 1.0f, {0, 0}, {m + b + m * 0.6f, m}, b, o.buttonColor);
      // Anchored at the right, so x offsets are negative and place the right edge. The brake ends
      // 197.6 from the screen edge, 21.6 short of the throttle, which sits 49 units higher than
      // the brake by default.
      MakeHoldButton(g, "Brake", "BRAKE", o.brakeAction, 1.0f, {1, 0}, {-(m + b + m * 0.6f), m}, b * 0.86f,
                     o.brakeColor);
      MakeHoldButton(g, "Throttle", "GAS", o.throttleAction, 1.0f, {1, 0}, {-m, m + b * 0.35f}, b, o.accentColor);
      return g;
    }
    case ControlsRole::OnFoot: {
      GameObject* g = Group(parent, "OnFootControls");
      // The look pad first, so the stick (a later sibling) is on top of it.
      MakeLookPad(g, "LookPad", o.lookXAction, o.lookYAction, {0.5f, 0.0f}, {1.0f, 0.8f});
      // On a 1280 wide canvas this area ends at 18 + 475 = 493, short of the pad's left edge at
      // 640. On a narrow canvas the two can overlap, and then the sibling order decides.
      MakeJoystick(g, "Joystick", o.moveXAction, o.moveYAction, {0, 0}, {m * 0.5f, m * 0.5f}, o.stickSize, true,
                   {o.stickSize * 1.9f, o.stickSize * 1.5f});
      return g;
    }
    case ControlsRole::Helicopter: {
      GameObject* g = Group(parent, "HeliControls");
      // On a 1280 wide canvas the pad spans 448 to 1024, between the stick, which ends at 286, and
      // the lift buttons, which begin at 1104.
      MakeLookPad(g, "LookPad", o.lookXAction, o.lookYAction, {0.35f, 0.25f}, {0.8f, 0.8f});
      MakeJoystick(g, "Joystick", o.heliTurnAction, o.heliForwardAction, {0, 0}, {m, m}, o.stickSize, false);
      // Stacked over Down: its lower edge is at 36 + 140 + 18 = 194, and Down ends at 176.
      MakeHoldButton(g, "Up", "\u2191", o.liftAction, 1.0f, {1, 0}, {-m, m + b + m * 0.5f}, b, o.accentColor);
      MakeHoldButton(g, "Down", "\u2193", o.liftAction, -1.0f, {1, 0}, {-m, m}, b, o.buttonColor);
      return g;
    }
  }
  // Reached only with a role value outside the enum; callers get null and no group is made.
  return nullptr;
}

}  // namespace engine

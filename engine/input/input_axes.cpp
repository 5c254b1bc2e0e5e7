/*
 * Turns one frame of InputState into named axes. Update writes the digital and analogue parts,
 * then smooths the digital part of the two movement axes; Get only reads, choosing the stronger
 * part. The smoothed value is the one that builds on the previous frame, so a second Update in a
 * frame would advance it twice.
 */
#include "engine/input/input_axes.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input_state.h"

namespace engine {
namespace {

// A tie keeps a: Get passes the key part first, so a key at 1 beats a stick at -1.
float LargerMagnitude(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

float Direction(const InputState& s, KeyCode neg1, KeyCode neg2, GamepadButton negPad, KeyCode pos1, KeyCode pos2,
                GamepadButton posPad) {
  const bool neg = s.key(neg1).held || s.key(neg2).held || s.gamepadButton(negPad, -1).held;
  const bool pos = s.key(pos1).held || s.key(pos2).held || s.gamepadButton(posPad, -1).held;
  return (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
}

float MoveTowards(float from, float to, float maxStep) {
  if (std::fabs(to - from) <= maxStep) return to;
  return from + (to > from ? maxStep : -maxStep);
}

}  // namespace

void InputAxes::Update(const InputState& s, float dt) {
  horizontal_.digital = Direction(s, KeyCode::A, KeyCode::Left, GamepadButton::DPadLeft, KeyCode::D, KeyCode::Right,
                                  GamepadButton::DPadRight);
  horizontal_.analogue = s.gamepadAxis(GamepadAxis::LeftX, -1);
  vertical_.digital = Direction(s, KeyCode::S, KeyCode::Down, GamepadButton::DPadDown, KeyCode::W, KeyCode::Up,
                                GamepadButton::DPadUp);
  vertical_.analogue = s.gamepadAxis(GamepadAxis::LeftY, -1);
  Smooth(horizontal_, dt);
  Smooth(vertical_, dt);

  const Vector2 mouse = s.mouseDelta();
  mouseOnlyX_.analogue = mouse.x / kMousePixelsPerUnit;
  mouseOnlyY_.analogue = -mouse.y / kMousePixelsPerUnit;
  // Mouse and drag are compared by length and taken whole, so x and y come from the same source.
  Vector2 drag = mouse;
  for (const Touch& t : s.touches()) {
    // The first touch drags; later fingers are pinches or buttons.
    if (t.deltaPosition.sqrMagnitude() > drag.sqrMagnitude()) drag = t.deltaPosition;
    break;
  }
  mouseX_.analogue = drag.x / kMousePixelsPerUnit;
  mouseY_.analogue = -drag.y / kMousePixelsPerUnit;
}

void InputAxes::Smooth(Axis& a, float dt) {
  // Written as a negation so that a NaN dt is refused as well as zero; the smoothed value then
  // stays where it was.
  if (!(dt > 0.0f)) return;
  if (a.digital != 0.0f) {
    // With dt 0.1, going from 0.8 to a target of -1 restarts at 0 and reads -0.3 in the same
    // frame.
    if (a.smoothed != 0.0f && (a.smoothed > 0.0f) != (a.digital > 0.0f)) a.smoothed = 0.0f;  // snap on reversal
    a.smoothed = MoveTowards(a.smoothed, a.digital, kSensitivity * dt);
  } else {
    a.smoothed = MoveTowards(a.smoothed, 0.0f, kGravity * dt);
  }
}

bool InputAxes::Get(std::string_view name, bool raw, float& out) const {
  const Axis* a = nullptr;
  if (name == "Horizontal") a = &horizontal_;
  else if (name == "Vertical") a = &vertical_;
  else if (name == "Mouse X") a = &mouseX_;
  else if (name == "Mouse Y") a = &mouseY_;
  else if (name == "Mouse Delta X") a = &mouseOnlyX_;
  else if (name == "Mouse Delta Y") a = &mouseOnlyY_;
  if (a == nullptr) return false;
  // The mouse axes leave digital and smoothed at 0, so raw or not they give the analogue part.
  out = LargerMagnitude(raw ? a->digital : a->smoothed, a->analogue);
  return true;
}

}  // namespace engine

#pragma once
// The standard on-screen controls of the three player roles, built in code
// under a canvas (or any full-screen widget), one group object per role
// that the game shows and hides as that role's control group:
//
//   Truck       steer left / right at the bottom left, brake and throttle
//               at the bottom right
//   OnFoot      a floating stick at the left, a look pad over the right
//   Helicopter  a stick at the left (turn and forward), up and down at the
//               right, a look pad between them
//
// Every control drives actions through the action layer, with the names
// in ControlsLayoutOptions; an action that the bindings do not name is
// defined as an on-screen one, so the controls work without key bindings.
// The group is a full-screen rectangle without a graphic: touches between
// the controls go on to whatever is behind.

#include <string>

#include "engine/core/color.h"
#include "engine/core/vector2.h"

namespace engine {

class GameObject;

enum class ControlsRole { Truck, OnFoot, Helicopter };

struct ControlsLayoutOptions {
  std::string steerAction = "Steer";
  std::string throttleAction = "Throttle";
  std::string brakeAction = "Brake";
  std::string moveXAction = "MoveX";
  std::string moveYAction = "MoveY";
  std::string heliTurnAction = "Yaw";
  std::string heliForwardAction = "MoveY";
  std::string liftAction = "Lift";
  std::string lookXAction = "CameraX";
  std::string lookYAction = "CameraY";
  float buttonSize = 140.0f;    // canvas units (1280x720 reference)
  float stickSize = 250.0f;     // the stick's base circle
  float margin = 36.0f;         // from the screen edges
  Color buttonColor = Color(0.16f, 0.20f, 0.30f, 0.55f);
  Color accentColor = Color(0.18f, 0.75f, 0.44f, 0.85f);  // throttle, up
  Color brakeColor = Color(0.86f, 0.27f, 0.25f, 0.85f);
};

class ControlsLayout {
public:
  // The role's group: "TruckControls", "OnFootControls" or "HeliControls".
  static GameObject* Build(ControlsRole role, GameObject* parent, const ControlsLayoutOptions& options = {});

  // The pieces, for layouts of other shapes. Anchors and offsets as
  // ui::MakeRect (the anchor is also the pivot).
  // A stick: area object with TouchJoystick, child "Base" (circle) with
  // child "Knob". Floating sticks get an area of `areaSize` around the base.
  static GameObject* MakeJoystick(GameObject* parent, const std::string& name, const std::string& actionX,
                                  const std::string& actionY, Vector2 anchor, Vector2 offset, float size,
                                  bool floating, Vector2 areaSize = {0, 0});
  static GameObject* MakeLookPad(GameObject* parent, const std::string& name, const std::string& actionX,
                                 const std::string& actionY, Vector2 anchorMin, Vector2 anchorMax);
  // A round button holding `action` at `value` while pressed.
  static GameObject* MakeHoldButton(GameObject* parent, const std::string& name, const std::string& label,
                                    const std::string& action, float value, Vector2 anchor, Vector2 offset, float size,
                                    Color color);
};

}  // namespace engine

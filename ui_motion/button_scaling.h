#pragma once
// ButtonScaling: a button that pulses, rocks or slides in when shown. Its
// scale runs to EndingValue and back forever (Is_Loop) or once from
// StaringValue; its rotation rocks between two angles; with Is_move it
// slides to its end x and/or y (each axis its own delay and duration, on
// real time) and shows OnComplete_ObjectEnble when a slide ends.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "math/vector3g.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

class ButtonScaling : public engine::Component {
  ENGINE_COMPONENT(ButtonScaling)
public:
  bool Is_Scale = false, Is_Loop = false;
  Vector3G StaringValue{1, 1, 1}, EndingValue{1.1f, 1.1f, 1.1f};
  float Duration = 0.6f, delay = 0.0f;
  engine::LoopType Select_Loop = engine::LoopType::Restart;
  bool Is_Rotate = false;
  Vector3G Start_Rotation, End_Rotation;
  float duration = 0.6f, Delay = 0.0f;
  engine::LoopType Select_Loop_Type = engine::LoopType::Restart;
  bool Is_move = false, Is_x = false;
  float Start_X = 0, End_X = 0, X_Delay = 0, X_Duration = 0.5f;
  bool Is_y = false;
  float Start_Y = 0, End_Y = 0, Y_Delay = 0, Y_Duration = 0.5f;
  bool Is_z = false;  // not used: a widget has no depth to move along
  float Start_Z = 0, End_Z = 0, Z_Delay = 0, Z_Duration = 0.5f;
  engine::Ref<engine::RectTransform> rect;
  engine::Ref<engine::GameObject> OnComplete_ObjectEnble;

  void OnEnable() override;
  void OnDisable() override;

private:
  void ShowOnComplete();
};

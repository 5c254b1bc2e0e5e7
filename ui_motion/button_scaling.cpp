/*
 * Starts a widget's scale, rotation and slide tweens each time it is enabled, and on disable kills
 * the tweens that target its game object. OnEnable first puts the widget at its start position,
 * then starts each motion whose switch is on, so several can run together. The one-shot scale and
 * the slides end in ShowOnComplete; the looping scale and the rotation have no end.
 */
#include "ui_motion/button_scaling.h"

#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "ui_motion/motion_fields.h"

ENGINE_DEFINE_COMPONENT(ButtonScaling)
void ButtonScaling::Declare(engine::ComponentDecl<ButtonScaling>& d) {
  using B = ButtonScaling;
  // The strings are the keys the fields are read by, so odd spellings such as StaringValue have to
  // stay. Duration and duration, like delay and Delay, are separate fields for scale and rotation.
  d.Field("Is_Scale", &B::Is_Scale);
  d.Field("Is_Loop", &B::Is_Loop);
  d.Field("StaringValue", &B::StaringValue);
  d.Field("EndingValue", &B::EndingValue);
  d.Field("Duration", &B::Duration);
  d.Field("delay", &B::delay);
  d.Field("Select_Loop", &B::Select_Loop);
  d.Field("Is_Rotate", &B::Is_Rotate);
  d.Field("Start_Rotation", &B::Start_Rotation);
  d.Field("End_Rotation", &B::End_Rotation);
  d.Field("duration", &B::duration);
  d.Field("Delay", &B::Delay);
  d.Field("Select_Loop_Type", &B::Select_Loop_Type);
  d.Field("Is_move", &B::Is_move);
  d.Field("Is_x", &B::Is_x);
  d.Field("Start_X", &B::Start_X);
  d.Field("End_X", &B::End_X);
  d.Field("X_Delay", &B::X_Delay);
  d.Field("X_Duration", &B::X_Duration);
  d.Field("Is_y", &B::Is_y);
  d.Field("Start_Y", &B::Start_Y);
  d.Field("End_Y", &B::End_Y);
  d.Field("Y_Delay", &B::Y_Delay);
  d.Field("Y_Duration", &B::Y_Duration);
  d.Field("Is_z", &B::Is_z);
  d.Field("Start_Z", &B::Start_Z);
  d.Field("End_Z", &B::End_Z);
  d.Field("Z_Delay", &B::Z_Delay);
  d.Field("Z_Duration", &B::Z_Duration);
  d.Field("rect", &B::rect);
  d.Field("OnComplete_ObjectEnble", &B::OnComplete_ObjectEnble);
}

void ButtonScaling::ShowOnComplete() {
  // A one-shot scale and two slides can bring up to three calls in one showing.
  if (engine::GameObject* o = OnComplete_ObjectEnble.get()) o->SetActive(true);
}

namespace {
engine::Tween MoveTo(engine::RectTransform* r, engine::Vector2 to, float seconds) {
  // The callbacks hold a Ref, not the raw pointer, so a tween that outlives the widget reads a
  // zero vector and writes nothing.
  engine::Ref<engine::RectTransform> ref(r);
  return engine::Tweens::To(
      r, [ref] { return ref ? ref->anchoredPosition() : engine::Vector2(); },
      [ref](engine::Vector2 v) {
        if (ref) ref->SetAnchoredPosition(v);
      },
      to, seconds);
}
}  // namespace

void ButtonScaling::OnEnable() {
  engine::RectTransform* r = GetComponent<engine::RectTransform>();
  rect = r;
  engine::Transform& t = transform();
  if (r != nullptr) {
    const engine::Vector2 now = r->anchoredPosition();
    r->SetAnchoredPosition(engine::Vector2(Is_x ? Start_X : now.x, Is_y ? Start_Y : now.y));
  }
  engine::Ref<ButtonScaling> self(this);
  if (Is_Scale && Is_Loop) {
    // Each round goes to EndingValue first and then to StaringValue, Duration seconds each way, so
    // 0.6 makes a round of 1.2 seconds.
    engine::Tweens::Sequence()
        .Append(engine::Tweens::Scale(t, EndingValue, Duration))
        .Append(engine::Tweens::Scale(t, StaringValue, Duration))
        .SetLoops(-1, Select_Loop)
        .SetDelay(delay)
        .SetTarget(gameObject());
  } else if (Is_Scale) {
    t.SetLocalScale(StaringValue);
    engine::Tweens::Scale(t, EndingValue, Duration).OnComplete([self] {
      if (ButtonScaling* b = self.get()) b->ShowOnComplete();
    });
  }
  if (Is_Rotate) {
    // The game object is set as target because OnDisable kills by it; without that an endless
    // sequence would not be found.
    engine::Tweens::Sequence()
        .Append(engine::Tweens::LocalRotate(t, End_Rotation, duration))
        .Append(engine::Tweens::LocalRotate(t, Start_Rotation, duration))
        .SetLoops(-1, Select_Loop_Type)
        .SetDelay(Delay)
        .SetTarget(gameObject());
  }
  if (Is_move && r != nullptr) {
    // Each axis slides on its own clock: with both, two slides run to the
    // same end point, and each shows the object when it ends.
    if (Is_x) {
      // An axis that is off keeps its present value: at y 40 with End_X 200 and Is_y off, the
      // slide ends at (200, 40).
      const engine::Vector2 end(End_X, Is_y ? End_Y : r->anchoredPosition().y);
      MoveTo(r, end, X_Duration).SetDelay(X_Delay).SetUpdate(true).OnComplete([self] {
        if (ButtonScaling* b = self.get()) b->ShowOnComplete();
      });
    }
    if (Is_y) {
      const engine::Vector2 end(Is_x ? End_X : r->anchoredPosition().x, End_Y);
      MoveTo(r, end, Y_Duration).SetDelay(Y_Delay).SetUpdate(true).OnComplete([self] {
        if (ButtonScaling* b = self.get()) b->ShowOnComplete();
      });
    }
  }
}

void ButtonScaling::OnDisable() { engine::Tweens::Kill(gameObject()); }

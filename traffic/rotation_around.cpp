/*
 * Turns an object about an offset pivot on each fixed step. Loop only calls Turn; ABClassic calls
 * Turn and then reads the resulting angle to decide whether rotationDir, the sign used by the next
 * Turn, must flip.
 */
#include "traffic/rotation_around.h"

#include "engine/core/component_decl.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

ENGINE_DEFINE_COMPONENT(RotationAround)

void RotationAround::Declare(engine::ComponentDecl<RotationAround>& d) {
  // "type" names the component in scene files.
  d.Field("rotationType", &RotationAround::type);
  d.Field("Pivot", &RotationAround::Pivot);
  d.Field("RotateX", &RotationAround::RotateX);
  d.Field("RotateY", &RotationAround::RotateY);
  d.Field("RotateZ", &RotationAround::RotateZ);
  d.Field("speed", &RotationAround::speed);
  d.Field("ABAngles", &RotationAround::ABAngles);
}

void RotationAround::OnCreate() { originalABAngles = ABAngles; }

void RotationAround::Turn(float dt) {
  engine::Transform& t = transform();
  // Move by the rotated pivot, turn, and move back by the newly rotated
  // pivot: the object turns about the pivot point.
  t.SetLocalPosition(t.localPosition() + t.localRotation() * Pivot);
  const float angle = speed * rotationDir * dt;
  t.Rotate(Vector3G(RotateX ? angle : 0.0f, RotateY ? angle : 0.0f, RotateZ ? angle : 0.0f));
  t.SetLocalPosition(t.localPosition() - t.localRotation() * Pivot);
}

void RotationAround::OnFixedStep() {
  const float dt = engine::Time::fixedDeltaTime();
  if (type == RotationType::Loop) {
    Turn(dt);
    return;
  }
  // Both limits are read below, so a swing with fewer than two angles stands still.
  if (ABAngles.size() < 2) return;
  Turn(dt);
  const Vector3G e = transform().localEulerAngles();
  // With several axes switched on, X is tested before Y and Y before Z.
  const float angle = RotateX ? e.x : RotateY ? e.y : e.z;
  // With limits 30 and 330, an angle of 31 flips the direction, and so does 329, which stands for
  // -31.
  if ((angle < 180.0f && angle > ABAngles[0]) || (angle > 180.0f && angle < ABAngles[1])) rotationDir = -rotationDir;
}

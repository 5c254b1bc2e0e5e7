/*
 * Runs the per-frame movers and registers their fields. An update takes the frame's length from
 * StepSeconds and passes it to MoveAndRotate, which scales the per-second rates by it, so the
 * speed does not depend on the frame rate. TriggerAutoMoveAndRotate changes its own rate during
 * play to reverse.
 */
#include "traffic/auto_move_and_rotate.h"

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"

ENGINE_DEFINE_COMPONENT(AutoMoveAndRotate)
ENGINE_DEFINE_COMPONENT(AutoMoveAndRotatescripts)
ENGINE_DEFINE_COMPONENT(TriggerAutoMoveAndRotate)

void Vector3andSpace::Declare(engine::FieldSet<Vector3andSpace, Vector3andSpace>& f) {
  f.Field("value", &Vector3andSpace::value);
  f.Field("space", &Vector3andSpace::space);
}

namespace {
template <class T>
void DeclareMover(engine::ComponentDecl<T>& d) {
  d.Field("moveUnitsPerSecond", &T::moveUnitsPerSecond);
  d.Field("rotateDegreesPerSecond", &T::rotateDegreesPerSecond);
  d.Field("ignoreTimescale", &T::ignoreTimescale);
}
}  // namespace

void AutoMoveAndRotate::Declare(engine::ComponentDecl<AutoMoveAndRotate>& d) {
  DeclareMover(d);
  d.Field("moveFromUnitsPerSecond", &AutoMoveAndRotate::moveFromUnitsPerSecond);
}

void AutoMoveAndRotatescripts::Declare(engine::ComponentDecl<AutoMoveAndRotatescripts>& d) {
  DeclareMover(d);
  d.Field("isStop", &AutoMoveAndRotatescripts::isStop);
}

void TriggerAutoMoveAndRotate::Declare(engine::ComponentDecl<TriggerAutoMoveAndRotate>& d) {
  DeclareMover(d);
  d.Field("ispositive", &TriggerAutoMoveAndRotate::ispositive);
}

float MoverBase::StepSeconds() {
  if (!ignoreTimescale) return engine::Time::deltaTime();
  const float now = engine::Time::realtimeSinceStartup();
  // A negative m_LastRealTime means no reading yet, so the first real-time step is 0 instead of
  // the whole time since startup.
  const float t = m_LastRealTime < 0.0f ? 0.0f : now - m_LastRealTime;
  m_LastRealTime = now;
  return t;
}

void MoverBase::MoveAndRotate(float t) {
  engine::Transform& tr = transform();
  tr.Translate(moveUnitsPerSecond.value * t, moveUnitsPerSecond.space);
  tr.Rotate(rotateDegreesPerSecond.value * t, moveUnitsPerSecond.space);
}

void AutoMoveAndRotate::OnUpdate() {
  const float t = StepSeconds();
  MoveAndRotate(t);
  transform().Translate(moveFromUnitsPerSecond.value * t, moveFromUnitsPerSecond.space);
}

void AutoMoveAndRotatescripts::OnUpdate() {
  // Taken even while stopped, to keep m_LastRealTime current. Otherwise, on real time, a 5 s stop
  // would end in one 5 s step: a 450 degree jump at 90 degrees per second.
  const float t = StepSeconds();
  if (!isStop) MoveAndRotate(t);
}

void TriggerAutoMoveAndRotate::OnUpdate() { MoveAndRotate(StepSeconds()); }

void TriggerAutoMoveAndRotate::OnTriggerEnter(engine::Collider* other) {
  if (other == nullptr || !other->gameObject()->CompareTag("chairlift")) return;
  engine::Log::Info("takra");
  ispositive = !ispositive;
  // The rotation rate keeps its sign, and a second entry restores the first direction of travel.
  moveUnitsPerSecond.value = moveUnitsPerSecond.value * -1.0f;
}

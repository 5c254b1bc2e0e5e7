/*
 * Turns distance travelled into wheel rotation. OnEnable takes a starting position, and
 * OnLateUpdate projects the move since then, or since its own last run, onto the forward axis. The
 * resulting angle turns the listed wheels or, when the list is empty, the children.
 */
#include "engine/path/wheel_spinner.h"

#include <cmath>

#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(WheelSpinner)
void WheelSpinner::Declare(ComponentDecl<WheelSpinner>& d) {
  d.Field("wheels", &WheelSpinner::wheels);
  d.Field("radius", &WheelSpinner::radius);
  d.Field("axis", &WheelSpinner::axis);
  d.Field("stop", &WheelSpinner::stop);
}

void WheelSpinner::OnEnable() { lastPosition_ = transform().position(); }

// After the updates, so a follower's move in this frame is counted now.
void WheelSpinner::OnLateUpdate() {
  const Vector3G now = transform().position();
  const float rolled = Vector3G::Dot(now - lastPosition_, transform().forward());
  // Stored before the early return, so movement during a stop is discarded instead of arriving as
  // one jump.
  lastPosition_ = now;
  // The negated test also rejects a NaN radius.
  if (stop || !(radius > 0.0f) || rolled == 0.0f || !std::isfinite(rolled)) return;
  // Arc length over radius gives radians: 0.35 rolled at radius 0.35 is 1 radian, about 57.3
  // degrees.
  const float degrees = rolled / radius * 57.29578f;
  angle_ = std::fmod(angle_ + degrees, 360.0f);
  const QuaternionG turn = QuaternionG::AngleAxis(degrees, axis);
  auto spin = [&](GameObject* w) {
    Transform& t = w->transform();
    t.SetLocalRotation((t.localRotation() * turn).normalized());
  };
  if (!wheels.empty()) {
    for (const Ref<GameObject>& w : wheels) {
      if (GameObject* o = w.get()) spin(o);
    }
  } else {
    for (GameObject* child : gameObject()->children()) spin(child);
  }
}

}  // namespace engine

/*
 * Turns animator triggers into door movement: creation hooks a listener onto the object's
 * animator, and the listener passes "open" and "close" to a tween of the local rotation.
 */
#include "career/truck_door.h"

#include "engine/character/animator.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"

ENGINE_DEFINE_COMPONENT(TruckDoor)
void TruckDoor::Declare(engine::ComponentDecl<TruckDoor>& d) {
  d.Field("openAngle", &TruckDoor::openAngle);
  d.Field("seconds", &TruckDoor::seconds);
}

void TruckDoor::OnCreate() {
  auto* animator = GetComponent<engine::Animator>();
  if (animator == nullptr) animator = gameObject()->AddComponent<engine::Animator>();
  animator->AddListener(this, [this](engine::AnimatorEvent& e) {
    if (e.type != engine::AnimatorParameterType::Trigger) return;
    if (e.name == "open") {
      Swing(true);
      // Only the two door triggers are marked consumed; other events leave the listener untouched.
      e.consumed = true;
    } else if (e.name == "close") {
      Swing(false);
      e.consumed = true;
    }
  });
}

void TruckDoor::Swing(bool open) {
  open_ = open;
  // The running swing is killed first, so two tweens never turn the door at once.
  swing_.Kill();
  swing_ = engine::Tweens::LocalRotate(transform(), Vector3G(0, open ? openAngle : 0.0f, 0), seconds);
}

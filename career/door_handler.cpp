/*
 * Gates swing by a tween on this object's rotation, while doors only fire an animator trigger when
 * enabled. OpenGate acts at once and cancels a waiting close; CloseGate goes through a delayed
 * routine, and both end in Swing. Gateopen reaches a gate through its trigger volume and calls the
 * same OpenGate.
 */
#include "career/door_handler.h"

#include "engine/base/log.h"
#include "engine/character/animator.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_operations.h"

ENGINE_DEFINE_COMPONENT(doorHandler)
void doorHandler::Declare(engine::ComponentDecl<doorHandler>& d) {
  using D = doorHandler;
  d.Field("dooranimator", &D::dooranimator);
  d.Field("isOpenDoor", &D::isOpenDoor);
  d.Field("isCloseDoor", &D::isCloseDoor);
  d.Field("isGate", &D::isGate);
  d.Field("GateSpeed", &D::GateSpeed);
  d.Field("openGateValue", &D::openGateValue);
  d.Field("closeGateValue", &D::closeGateValue);
  engine::DeclareOperation(d, "OpenGate", &doorHandler::OpenGate);
  engine::DeclareOperation(d, "CloseGate", &doorHandler::CloseGate);
}

void doorHandler::OnEnable() {
  if (isGate) return;
  engine::Animator* a = dooranimator.get();
  if (a == nullptr) return;
  // With both flags set, opening wins.
  if (isOpenDoor) {
    a->SetTrigger("open");
  } else if (isCloseDoor) {
    a->SetTrigger("close");
  }
}

void doorHandler::Swing(const Vector3G& angles) {
  // The old tween must go first, or two would pull the same rotation towards different angles.
  swing_.Kill();
  swing_ = engine::Tweens::LocalRotate(transform(), angles, GateSpeed);
}

void doorHandler::OpenGate() {
  // A player back within the closing wait must not have it shut on them.
  StopRoutine(closing_);
  open_ = true;
  Swing(openGateValue);
}

void doorHandler::CloseGate() {
  // Restarts the wait: a second call 2 s after the first closes the gate 5 s after the first.
  StopRoutine(closing_);
  closing_ = StartRoutine(CloseSoon());
}

engine::Routine doorHandler::CloseSoon() {
  co_await engine::WaitForRealSeconds(3.0f);
  open_ = false;
  Swing(closeGateValue);
}

ENGINE_DEFINE_COMPONENT(Gateopen)
void Gateopen::Declare(engine::ComponentDecl<Gateopen>& d) { d.Field("enterGate", &Gateopen::enterGate); }

void Gateopen::OnTriggerStay(engine::Collider* other) {
  if (other == nullptr || enterGate || !other->gameObject()->CompareTag("gate")) return;
  if (auto* gate = other->gameObject()->GetComponent<doorHandler>()) {
    // Latched only once a doorHandler is found, so a tagged object without one does not use up the
    // single opening.
    enterGate = true;
    gate->OpenGate();
    engine::Log::Info("Gateopen: '" + gameObject()->name() + "' opened gate '" + other->gameObject()->name() + "'");
  }
}

/*
 * Takes a passenger to or from the player's vehicle by switching a PathFollower on and off around
 * animator triggers and short waits. OnEnable clears the flags and picks the direction: a pick-up
 * walks at once and boards in OnTriggerEnter, while a drop stands frozen until WalkOffSoon lets it
 * go. Both finish in disbaleme, a pick-up through InsideSoon and a drop through the follower's
 * onArrive. PassengerDoor keeps its object on the same enter point that a pick-up walks to.
 */
#include "career/passanger_move.h"

#include "career/game_manager.h"
#include "career/player_controller.h"
#include "engine/character/animator.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/path/path_follower.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_operations.h"

ENGINE_DEFINE_COMPONENT(PassangerMove)
void PassangerMove::Declare(engine::ComponentDecl<PassangerMove>& d) {
  using P = PassangerMove;
  d.Field("endPosition", &P::endPosition);
  d.Field("movingSpeed", &P::movingSpeed);
  d.Field("Passanger", &P::Passanger);
  d.Field("animator", &P::animator);
  d.Field("saveRotation", &P::saveRotation);
  d.Field("isDropPassanger", &P::isDropPassanger);
  engine::DeclareOperation(d, "disbaleme", &PassangerMove::disbaleme);
}

namespace {
// Looked up afresh on each call, so a change of gm->playerController is followed without any
// refresh. Null when a link in the chain is absent, which the callers check.
engine::GameObject* EnterPoint() {
  GameManager* gm = GameManager::instance();
  PlayerController* p = gm != nullptr ? gm->playerController.get() : nullptr;
  return p != nullptr ? p->enterPosition.get() : nullptr;
}
void Fire(const engine::Ref<engine::Animator>& a, const char* trigger) {
  if (engine::Animator* anim = a.get()) anim->SetTrigger(trigger);
}
}  // namespace

engine::GameObject* PassangerMove::Body() const { return Passanger ? Passanger.get() : gameObject(); }

void PassangerMove::Freeze() {
  engine::GameObject* body = Body();
  if (auto* rb = body->GetComponent<engine::Rigidbody>()) rb->SetIsKinematic(true);
  if (auto* capsule = body->GetComponent<engine::CapsuleCollider>()) capsule->SetEnabled(false);
}

void PassangerMove::OnEnable() {
  boarded_ = false;
  arrived_ = false;
  engine::GameObject* body = Body();
  auto* follower = body->GetComponent<engine::PathFollower>();
  if (follower != nullptr) {
    follower->SetEnabled(false);
    // The callback is stored on the follower, which may sit on another object, so it holds a Ref
    // and checks it instead of capturing this.
    engine::Ref<PassangerMove> self(this);
    follower->onArrive = [self] {
      PassangerMove* m = self.get();
      if (m == nullptr) return;
      m->arrived_ = true;
      // Walked in at the door: gone inside.
      if (m->isDropPassanger) m->disbaleme();
    };
  }
  engine::GameObject* end = endPosition.get();
  engine::GameObject* door = EnterPoint();
  if (!isDropPassanger) {
    if (end != nullptr && door != nullptr) {
      end->transform().SetPosition(door->transform().position());
      // Replaces the declared value with the door's local angles; OnTriggerEnter later turns the
      // boarding body to them.
      saveRotation = door->transform().localEulerAngles();
    }
    if (end != nullptr) end->transform().SetRotation(QuaternionG::identity);
    Fire(animator, "walk");
    if (follower != nullptr) follower->SetEnabled(true);  // reads the moved end point
    return;
  }
  Fire(animator, "downbus");
  Freeze();
  if (end != nullptr && door != nullptr) end->transform().SetPosition(door->transform().position());
  StartRoutine(WalkOffSoon());
}

engine::Routine PassangerMove::WalkOffSoon() {
  // The follower was switched off in OnEnable, so the body keeps its place for these 1.5 s after
  // "downbus" is triggered.
  co_await engine::WaitForRealSeconds(1.5f);
  Fire(animator, "walk");
  if (auto* follower = Body()->GetComponent<engine::PathFollower>()) follower->SetEnabled(true);
}

void PassangerMove::OnTriggerEnter(engine::Collider* other) {
  if (other == nullptr || isDropPassanger || boarded_ || !other->gameObject()->CompareTag("enterPassanger")) return;
  boarded_ = true;
  if (engine::Animator* a = animator.get()) {
    // With root motion the boarding clip moves the passenger, so the follower is switched off
    // below to keep the two from both moving it.
    a->applyRootMotion = true;
    a->SetTrigger("upbus");
  }
  Freeze();
  engine::GameObject* body = Body();
  if (auto* follower = body->GetComponent<engine::PathFollower>()) follower->SetEnabled(false);
  engine::Tweens::LocalRotate(body->transform(), saveRotation, 0.2f);
  StartRoutine(InsideSoon());
}

engine::Routine PassangerMove::InsideSoon() {
  // The boarding animation's last frame hides the passenger.
  co_await engine::WaitForSeconds(1.0f);
  disbaleme();
}

void PassangerMove::disbaleme() { gameObject()->SetActive(false); }

ENGINE_DEFINE_COMPONENT(PassengerDoor)
void PassengerDoor::Declare(engine::ComponentDecl<PassengerDoor>&) {}

void PassengerDoor::OnLateUpdate() {
  // Done in the late update so that the door follows a truck already moved this frame. With no
  // enter point it stays where it last was.
  if (engine::GameObject* door = EnterPoint()) {
    transform().SetPositionAndRotation(door->transform().position(), door->transform().rotation());
  }
}

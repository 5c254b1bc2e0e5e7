#include "career/traffic_controller.h"

#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/path/path_follower.h"
#include "engine/path/wheel_spinner.h"
#include "engine/physics/collision.h"
#include "engine/ui/ui_operations.h"

ENGINE_DEFINE_COMPONENT(trafficController)
void trafficController::Declare(engine::ComponentDecl<trafficController>& d) {
  d.Field("tireMovingScritp", &trafficController::tireMovingScritp);
  d.Field("explosionParticles", &trafficController::explosionParticles);
  engine::DeclareOperation(d, "PauseResumeTireMovement", &trafficController::PauseResumeTireMovement);
}

void trafficController::PauseResumeTireMovement(bool state) {
  for (auto& w : tireMovingScritp) {
    if (engine::WheelSpinner* s = w.get()) s->stop = state;
  }
}

engine::PathFollower* trafficController::follower() const { return GetComponent<engine::PathFollower>(); }

bool trafficController::waiting() const {
  const engine::PathFollower* f = follower();
  return f != nullptr && f->isPaused();
}

void trafficController::Wait() {
  // The wait runs on this car, so a car blown up meanwhile simply never
  // resumes, and a player who is back before the 5 s keeps it waiting.
  StopRoutine(resume_);
  resumeScheduled_ = false;
  heldAt_ = engine::Time::time();
  if (engine::PathFollower* f = follower()) f->Pause();
  PauseResumeTireMovement(true);
}

void trafficController::OnUpdate() {
  // A player who vanished while in front of the car (hidden at a role
  // switch) never says it left: the car goes on by itself as if it had.
  constexpr float kNoStay = 0.5f;
  if (waiting() && !resumeScheduled_ && engine::Time::time() - heldAt_ > kNoStay) ResumeAfter(5.0f - kNoStay);
}

void trafficController::ResumeAfter(float seconds) {
  StopRoutine(resume_);
  resumeScheduled_ = true;
  resume_ = StartRoutine(ResumeSoon(seconds));
}

engine::Routine trafficController::ResumeSoon(float seconds) {
  co_await engine::WaitForSeconds(seconds);
  resumeScheduled_ = false;
  if (engine::PathFollower* f = follower()) f->Resume();
  PauseResumeTireMovement(false);
}

void trafficController::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.gameObject == nullptr || !collision.gameObject->CompareTag("Player")) return;
  engine::Engine& e = gameObject()->engine();
  if (explosionParticles) {
    e.Instantiate(explosionParticles, transform().position() + Vector3G(0, 1, 0), QuaternionG::identity);
  }
  e.Destroy(gameObject());
}

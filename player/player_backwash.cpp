/*
 * Decides on each physics step whether the car is drafting, by casting a ray ahead of it. A
 * collider newly in view has to stay there until the wait timer runs out; the draft then starts,
 * raises the score multiplier and lasts for a set time unless another collider renews it.
 * Collisions, nitro and a run that is not under way cut it short through LeaveDraft, while
 * QuietDraftFx silences the effect without ending the draft itself.
 */
#include "player/player_backwash.h"

#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/messaging.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "framework/messages.h"
#include "player/player_dynamics.h"
#include "player/run_link.h"

ENGINE_DEFINE_COMPONENT(PlayerBackwash)

namespace {
const engine::Message<bool> kOnBackwashActive{"OnBackwashActive"};
}  // namespace

void PlayerBackwash::Declare(engine::ComponentDecl<PlayerBackwash>& d) {
  d.Field("draftDuration", &PlayerBackwash::draftDuration);
  d.Field("draftDeltaSpeed", &PlayerBackwash::draftDeltaSpeed);
  d.Field("draftAcceleration", &PlayerBackwash::draftAcceleration);
  d.Field("waitForDraftDuration", &PlayerBackwash::waitForDraftDuration);
  d.Handle<&PlayerBackwash::PalyerHasCollided>(msg::PalyerHasCollided);
  d.Handle<&PlayerBackwash::OnNitroActive>(msg::OnNitroActive);
  d.Handle<&PlayerBackwash::OnBackwashActive>(kOnBackwashActive);
  d.Handle<&PlayerBackwash::OnStartGame>(msg::OnStartGame);
  d.Handle<&PlayerBackwash::OnTimeEnded>(msg::OnTimeEnded);
  d.Handle<&PlayerBackwash::ActivateDraftParticles>(msg::ActivateDraftParticles);
  d.Handle<&PlayerBackwash::OnStartRunning>(msg::OnStartRunning);
}

PlayerDynamics* PlayerBackwash::Kinematics() {
  if (!kinematics) kinematics = gameObject()->GetComponent<PlayerDynamics>();
  return kinematics.get();
}

void PlayerBackwash::SendDraftFx(bool on) {
  // The particles are the car's effects' business; a car without them still drafts.
  engine::SendMessage(gameObject(), msg::ActivateDraftFx, on, engine::Receivers::Optional);
}

void PlayerBackwash::QuietDraftFx() {
  SendDraftFx(false);
  readyForPlayerFlyier = false;
}

void PlayerBackwash::LeaveDraft() {
  isInDraft = false;
  if (PlayerDynamics* car = Kinematics()) car->SetDraftOn(false);
  // Forgetting the collider lets the same one start a new draft after a fresh wait.
  lastHitCollider = nullptr;
}

void PlayerBackwash::OnFirstFrame() {
  Kinematics();
  ignoreLayers = engine::Layers::GetMask({"Ignore Raycast", "Blocks", "Bonus", "Player"});
  PlayerDynamics* car = Kinematics();
  SendDraftFx(car == nullptr || !car->PlayerIsStopping());
  waitForDraftTimer = waitForDraftDuration;
}

void PlayerBackwash::OnFixedStep() {
  PlayerDynamics* car = Kinematics();
  if (car == nullptr) return;
  RunLink& link = RunLink::Current();
  if (!link.GameplayStarted() && !car->PlayerIsStopping()) {
    if (isInDraft) SendDraftFx(false);
    LeaveDraft();
    return;
  }
  if (car->PlayerIsDead() || car->NitroActive() || car->IsOnCollisionEffect()) {
    if (isInDraft) LeaveDraft();
    return;
  }

  const float dt = engine::Time::fixedDeltaTime();
  engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
  engine::Rigidbody* body = car->PlayerRigidbody();
  engine::RaycastHit hit;
  bool seen = false;
  if (physics != nullptr) {
    const Vector3G from = (body != nullptr ? body->position() : transform().position()) + Vector3G::up +
                          Vector3G::forward * (car->WrongDirection() ? kProbeAheadAgainstTraffic : kProbeAhead);
    // The mask holds the layers to pass through, so it is inverted to get those the ray may hit.
    seen = physics->Raycast(from, Vector3G::forward, kProbeLength, hit, ~ignoreLayers);
  }

  // Once a draft has begun, its collider equals lastHitCollider and no longer enters here. With a
  // wait of 0.05 and a step of 0.02 the timer goes 0.03, 0.01, -0.01, and the fourth step starts
  // the draft.
  if (seen && hit.collider != lastHitCollider.get()) {
    if (waitForDraftTimer >= 0.0f) {
      waitForDraftTimer -= dt;  // the draft starts a step later
    } else {
      if (!isInDraft) SendDraftFx(true);
      isInDraft = true;
      car->SetDraftOn(true);
      endDraftTimer = -1.0f;
      link.AddRunBackwash();
      link.IncreaseScoreMultiplier();
      readyForPlayerFlyier = true;
      lastHitCollider = hit.collider;
    }
  } else {
    // Armed on the first step of the draft that shows no new collider, and not refilled while it
    // runs. A break in view also gives the wait its full length again.
    if (isInDraft && endDraftTimer < 0.0f) endDraftTimer = draftDuration;
    waitForDraftTimer = waitForDraftDuration;
  }

  if (endDraftTimer >= 0.0f) {
    endDraftTimer -= dt;
    if (endDraftTimer < 0.0f) {
      endDraftTimer = -1.0f;
      // The draft may already have been left, for instance through nitro, with this timer still
      // pending. The effect is then not touched again, but the multiplier is still reset.
      if (isInDraft) {
        readyForPlayerFlyier = false;
        waitForDraftTimer = waitForDraftDuration;
        SendDraftFx(false);
      }
      link.ResetScoreMultiplier();
      LeaveDraft();
    }
  }
}

void PlayerBackwash::PalyerHasCollided() {
  // Disarmed so that the timer does not run out later and reset a multiplier earned after the
  // collision.
  endDraftTimer = -1.0f;
  readyForPlayerFlyier = false;
  SendDraftFx(false);
  RunLink::Current().ResetScoreMultiplier();
  LeaveDraft();
}

void PlayerBackwash::OnNitroActive(bool active) {
  if (active) QuietDraftFx();
}

void PlayerBackwash::OnBackwashActive(bool active) {
  if (active) QuietDraftFx();
}

void PlayerBackwash::ActivateDraftParticles(bool active) {
  if (!active) QuietDraftFx();
}

void PlayerBackwash::OnStartRunning() {
  QuietDraftFx();
  lastHitCollider = nullptr;
}

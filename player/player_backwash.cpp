/*
 * Runs a small state machine on every physics step: a ray ahead of the car finds a vehicle, a
 * short wait must pass, a draft starts, and a countdown ends it. lastHitCollider ties these
 * together, since only a collider different from it can start a draft. Starting and ending are
 * passed on to PlayerDynamics, to the run's score through RunLink, to the car's particles by
 * message and to the trails in this class. Collisions end the draft from outside the step, while
 * most other messages only quiet its effects.
 */
#include "player/player_backwash.h"

#include <algorithm>
#include <string>

#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/messaging.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "framework/game_core.h"
#include "framework/messages.h"
#include "progress/sounds_man.h"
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

// Looks the component up on first use and keeps it, trying again on later calls while there is
// none. The result can be null, so callers check it.
PlayerDynamics* PlayerBackwash::Kinematics() {
  if (!kinematics) kinematics = gameObject()->GetComponent<PlayerDynamics>();
  return kinematics.get();
}

void PlayerBackwash::SendDraftFx(bool on) {
  // The particles are the car's effects' business; a car without them still drafts.
  engine::SendMessage(gameObject(), msg::ActivateDraftFx, on, engine::Receivers::Optional);
}

// Silences the particles and withdraws the flyer but leaves isInDraft and the timers alone, so a
// draft in progress keeps running.
void PlayerBackwash::QuietDraftFx() {
  SendDraftFx(false);
  readyForPlayerFlyier = false;
}

// Forgetting the last collider lets the same vehicle start a new draft later. Timers, trails and
// score multiplier are left to the caller.
void PlayerBackwash::LeaveDraft() {
  isInDraft = false;
  if (PlayerDynamics* car = Kinematics()) car->SetDraftOn(false);
  lastHitCollider = nullptr;
}

void PlayerBackwash::OnFirstFrame() {
  // Reserved up front so that adding trails during the run does not allocate.
  currentFxs.reserve(kTrailsRoom);
  Kinematics();
  // These are the layers to skip; the raycast inverts the mask. Having "Player" among them keeps
  // the ray from reporting colliders on the car's own layer.
  ignoreLayers = engine::Layers::GetMask({"Ignore Raycast", "Blocks", "Bonus", "Player"});
  PlayerDynamics* car = Kinematics();
  SendDraftFx(car == nullptr || !car->PlayerIsStopping());
  waitForDraftTimer = waitForDraftDuration;
}

void PlayerBackwash::OnFixedStep() {
  PlayerDynamics* car = Kinematics();
  if (car == nullptr) return;
  RunLink& link = RunLink::Current();
  // Before gameplay starts no draft can build up, unless the car is stopping, in which case the
  // step carries on.
  if (!link.GameplayStarted() && !car->PlayerIsStopping()) {
    if (isInDraft) SendDraftFx(false);
    LeaveDraft();
    return;
  }
  // Returning here also halts the countdown: endDraftTimer keeps its value and goes on once the
  // car is free again.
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
    // The ray starts one unit up and 3 ahead, so it covers 3 to 13 ahead of the car, or 30 to 40
    // against the traffic. The rigidbody's position is preferred over the transform's when there
    // is one.
    const Vector3G from = (body != nullptr ? body->position() : transform().position()) + Vector3G::up +
                          Vector3G::forward * (car->WrongDirection() ? kProbeAheadAgainstTraffic : kProbeAhead);
    seen = physics->Raycast(from, Vector3G::forward, kProbeLength, hit, ~ignoreLayers);
  }

  // The hit is read only when something was seen. Staying behind the vehicle already drafted goes
  // to the other branch, so it is not counted again on each step.
  if (seen && hit.collider != lastHitCollider.get()) {
    // With a wait of 0 and a step of 0.02 s, the first sighting takes the timer from 0 to -0.02
    // and the next one starts the draft.
    if (waitForDraftTimer >= 0.0f) {
      waitForDraftTimer -= dt;  // the draft starts a step later
    } else {
      // Moving from one vehicle to another within a draft leaves the particles on, so they are
      // only told at the start. The check must come before isInDraft is set.
      if (!isInDraft) SendDraftFx(true);
      ActivateBackwashEffect();
      isInDraft = true;
      car->SetDraftOn(true);
      // Cancels a countdown left from the previous vehicle, so the new draft gets its full
      // duration.
      endDraftTimer = -1.0f;
      link.AddRunBackwash();
      link.IncreaseScoreMultiplier();
      readyForPlayerFlyier = true;
      lastHitCollider = hit.collider;
    }
  } else {
    // Begins on the first step without a new collider, whether the car is still behind the same
    // vehicle or nothing is ahead. The timer is set only while negative, so staying behind does
    // not prolong the draft.
    if (isInDraft && endDraftTimer < 0.0f) endDraftTimer = draftDuration;
    waitForDraftTimer = waitForDraftDuration;
  }

  // Kept outside the branches above so that the draft goes on running out while the wait for
  // another vehicle is under way.
  if (endDraftTimer >= 0.0f) {
    endDraftTimer -= dt;
    if (endDraftTimer < 0.0f) {
      endDraftTimer = -1.0f;
      // The countdown can outlive its draft: if nitro or a collision effect ended the draft
      // partway, isInDraft is already false here, and only the multiplier and trails remain to be
      // cleared.
      if (isInDraft) {
        readyForPlayerFlyier = false;
        waitForDraftTimer = waitForDraftDuration;
        SendDraftFx(false);
      }
      link.ResetScoreMultiplier();
      DeactivateBackwashEffect();
      // Comes last because the check above needs isInDraft. After it, the vehicle still ahead
      // counts as new and can start another draft once the wait has passed.
      LeaveDraft();
    }
  }
}

void PlayerBackwash::PalyerHasCollided() {
  // Without this, a countdown already running would reset the score multiplier a second time later
  // on.
  endDraftTimer = -1.0f;
  DeactivateBackwashEffect();
  readyForPlayerFlyier = false;
  SendDraftFx(false);
  RunLink::Current().ResetScoreMultiplier();
  LeaveDraft();
}

// Only the effects are handled here; the draft itself ends in OnFixedStep, which asks the car
// whether nitro is active. Nitro ending changes nothing.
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

// ---- the trails ----

bool PlayerBackwash::PrepareTrails() {
  if (trailsPrepared_) return true;
  engine::GameObject* left = gameObject()->Find("RearBackwashL");
  if (left == nullptr) return false;
  trailsPrepared_ = true;
  currentFxs.clear();
  currentBackwashFXLevel = -1;
  engine::ParticleSystem* entry = RunLink::Current().BackwashFxEntry();
  const std::string prefix = entry != nullptr ? entry->gameObject()->name() : std::string("Fx_Backwash");
  engine::GameObject* nodes[2] = {left, gameObject()->Find("RearBackwashR")};
  for (int slot = 0; slot < 2; ++slot) {
    engine::GameObject* node = nodes[slot];
    if (node == nullptr) continue;
    engine::ParticleSystem* fx = nullptr;
    for (int i = 0; i < node->childCount() && fx == nullptr; ++i) {
      engine::GameObject* child = node->GetChild(i);
      // rfind with position 0 tests for a prefix, so "Fx_Backwash1" matches "Fx_Backwash". The
      // first matching child that has a particle system is taken.
      if (child->name().rfind(prefix, 0) == 0) fx = child->GetComponent<engine::ParticleSystem>();
    }
    // Scene objects cannot be copied here, so a node without a trail of
    // its own stays without one.
    if (fx == nullptr) continue;
    fx->gameObject()->SetParent(node, false);
    fx->transform().SetLocalPosition(Vector3G::zero);
    if (entry != nullptr) fx->transform().SetLocalRotation(entry->transform().localRotation());
    fx->Stop(true);  // once, while the trails are set up
    if (fx->gameObject()->name().rfind("Fx_Backwash1", 0) == 0) {
      const int world = GameCore::Instance() != nullptr ? GameCore::Instance()->CurrentWorld() : 0;
      // Places fx_1 at +offset and fx_2 at -offset, so 0.65 sets them 1.3 apart. Worlds other than
      // 0 to 2 get 0, which puts both on the centre line.
      const float offset = world == 0   ? horizontalOffset1[0]
                           : world == 1 ? horizontalOffset2[0]
                           : world == 2 ? horizontalOffset3[0]
                                        : 0.0f;
      for (const auto& [name, sign] : {std::pair{"fx_1", 1.0f}, std::pair{"fx_2", -1.0f}}) {
        if (engine::GameObject* streak = fx->gameObject()->Find(name)) {
          Vector3G p = streak->transform().localPosition();
          p.x = sign * offset;
          streak->transform().SetLocalPosition(p);
        }
      }
    }
    backwashFX_type[slot] = fx;
    // Kept so that AddTrail always scales the original rate; scaling the current one would
    // compound with each level.
    trailBaseRate_[slot] = fx->emissionRate;
    std::vector<engine::ParticleSystem*> found;
    fx->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(found, true);
    trailSystems_[slot].assign(found.begin(), found.end());
  }
  return true;
}

// Appends to currentFxs without clearing it, so the caller stops and clears the old trails first.
// At intensity 1 the left trail emits 1.3 times its base rate and the right one 2.6 times; the
// left reaches 2.6 at intensity 2.
void PlayerBackwash::AddTrail(int slot, float intensity) {
  engine::ParticleSystem* fx = backwashFX_type[slot].get();
  if (fx == nullptr) return;
  backwashFXMultipliers[slot] = intensity * (slot == 0 ? 1.3f : 2.6f);
  // Stronger trails emit more.
  const float rate = trailBaseRate_[slot] * backwashFXMultipliers[slot];
  // The trail and its streaks, found once: no search (and no allocation)
  // each time the draft level changes.
  for (const auto& p : trailSystems_[slot]) {
    if (engine::ParticleSystem* s = p.get()) {
      s->emissionRate = rate;
      s->Play(false);
    }
  }
  currentFxs.emplace_back(fx);
}

// Finds the slot of each playing trail and stops its systems. currentFxs is left as it is, so
// callers clear it afterwards.
void PlayerBackwash::StopTrails() {
  for (const auto& fx : currentFxs) {
    engine::ParticleSystem* p = fx.get();
    if (p == nullptr) continue;
    for (int slot = 0; slot < 2; ++slot) {
      if (backwashFX_type[slot].get() != p) continue;
      for (const auto& each : trailSystems_[slot]) {
        if (engine::ParticleSystem* s = each.get()) s->Stop(false);
      }
    }
  }
}

void PlayerBackwash::ActivateBackwashEffect() {
  if (!PrepareTrails()) return;
  // The inner max keeps top at 0 or above, because std::clamp needs its lower bound not to exceed
  // the upper. With a maximum multiplier of 3, top is 2 and further vehicles stay at level 2.
  const int top = std::max(1, RunLink::Current().MaxBackwashMultiplier()) - 1;
  currentBackwashFXLevel = std::clamp(currentBackwashFXLevel + 1, 0, top);
  StopTrails();
  currentFxs.clear();
  switch (currentBackwashFXLevel) {
    case 0: AddTrail(0, 1.0f); break;
    case 1: AddTrail(0, 2.0f); break;
    case 2:
      AddTrail(0, 2.0f);
      AddTrail(1, 1.0f);
      break;
    case 3: AddTrail(1, 1.0f); break;
    default: break;
  }
  // Reached only once the trails are prepared, so a car without the left node has no sound either.
  if (SoundsMan* sounds = SoundsMan::Instance()) sounds->PlayBackwash();
}

void PlayerBackwash::DeactivateBackwashEffect() {
  if (!trailsPrepared_) return;
  // Back to -1 so that the next draft starts at level 0, the weak left trail.
  currentBackwashFXLevel = -1;
  StopTrails();
  currentFxs.clear();
}

int PlayerBackwash::PlayingTrails() const {
  int mask = 0;
  for (const auto& fx : currentFxs) {
    // The extra test of fx matters because an empty reference could otherwise match an empty slot
    // and be reported as playing.
    if (fx == backwashFX_type[0] && fx) mask |= 1;
    if (fx == backwashFX_type[1] && fx) mask |= 2;
  }
  return mask;
}

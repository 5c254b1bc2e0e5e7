/*
 * Turns the run's messages into switched objects, played particles, flashed lights and tweens on
 * the player car. Start prepares the car once, on its first frame or earlier if a bonus sequence
 * needs it, leaving the switched effects hidden and the shadow shown. Simple effects then change
 * at once, while the dipper, the horn, the flight and the truck ride run as routines that wait
 * between steps. The dipper and the horn share the tunnel lights but keep a ready flag each; the
 * flight and the truck ride share the fly collider and the same camera call.
 */
#include "player/player_effects.h"

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/messaging.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tweens.h"
#include "framework/messages.h"
#include "player/follow_player.h"
#include "player/player_dynamics.h"
#include "player/run_link.h"

ENGINE_DEFINE_COMPONENT(PlayerEffects)

namespace {

// Where the carrier truck waits while hidden, in the car's frame.
const Vector3G kTruckPark(0.0f, -0.9f, 32.0f);
// Seconds the truck takes to leave; TruckRide uses it both as the tween's length and as the wait
// before hiding the truck, so the two end together.
constexpr float kTruckDriveOff = 3.0f;
// Seconds for the wings to fold, and to unfold as well.
constexpr float kWingsFold = 0.6f;

// Does nothing for an unset reference, which lets callers pass optional parts untested.
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
  if (engine::GameObject* g = o.get()) g->SetActive(on);
}

// Reads the object's own switch, not its parents', so an effect switched on under a hidden car
// still counts as shown.
bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }

// An effect node hidden in the car's template is made (its components
// created, their room taken) the first time it shows: shown and hidden once
// with the car, the first nitro or shield of a run allocates nothing.
void MakeNow(engine::GameObject* o) {
  if (o == nullptr || o->activeSelf()) return;
  o->SetActive(true);
  o->SetActive(false);
}

// Looks the camera up afresh on each call and gives null when there is no engine, no tagged object
// or no FollowPlayer on it, so callers test the result.
FollowPlayer* Camera() {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  engine::GameObject* cam = e != nullptr ? e->FindWithTag("MainCamera") : nullptr;
  return cam != nullptr ? cam->GetComponent<FollowPlayer>() : nullptr;
}

}  // namespace

void PlayerEffects::Declare(engine::ComponentDecl<PlayerEffects>& d) {
  d.Field("shadow", &PlayerEffects::shadow);
  d.Field("nitroExp", &PlayerEffects::nitroExp);
  d.Field("debris", &PlayerEffects::debris);
  d.Field("shield", &PlayerEffects::shield);
  d.Field("brokenShield", &PlayerEffects::brokenShield);
  d.Field("MagnetFx", &PlayerEffects::MagnetFx);
  d.Field("blinkingParts", &PlayerEffects::blinkingParts);
  d.Field("rearNitro", &PlayerEffects::rearNitro);
  d.Field("draftEffect", &PlayerEffects::draftEffect);
  d.Field("playerWings", &PlayerEffects::playerWings);
  d.Field("leftTireParent", &PlayerEffects::leftTireParent);
  d.Field("rightTireParent", &PlayerEffects::rightTireParent);
  d.Field("lefttyreEndRotationPosition", &PlayerEffects::lefttyreEndRotationPosition);
  d.Field("rightTireEndRotationPosition", &PlayerEffects::rightTireEndRotationPosition);
  d.Field("durationtoflyingtire", &PlayerEffects::durationtoflyingtire);
  d.Field("FlyCollider", &PlayerEffects::FlyCollider);
  d.Field("flyTime", &PlayerEffects::flyTime);
  d.Field("loadTruck", &PlayerEffects::loadTruck);
  d.Handle<&PlayerEffects::ActivateNitroFx>(msg::ActivateNitroFx);
  d.Handle<&PlayerEffects::ActivateDraftFx>(msg::ActivateDraftFx);
  d.Handle<&PlayerEffects::ActivateShieldFx>(msg::ActivateShieldFx);
  d.Handle<&PlayerEffects::ActivateMagnetFx>(msg::ActivateMagnetFx);
  d.Handle<&PlayerEffects::ActivateBlink>(msg::ActivateBlink);
  d.Handle<&PlayerEffects::OnNitroActive>(msg::OnNitroActive);
  d.Handle<&PlayerEffects::OnChangePlayerEffect>(msg::OnChangePlayerEffect);
  d.Handle<&PlayerEffects::OnStartGame>(msg::OnStartGame);
  d.Handle<&PlayerEffects::ActivateDipper>(msg::ActivateDipper);
  d.Handle<&PlayerEffects::ActivateHorn>(msg::ActivateHorn);
  d.Handle<&PlayerEffects::PlayDebris>(msg::PlayDebris);
}

// ---- start ----

void PlayerEffects::OnFirstFrame() { Start(); }

// FlyPlayer and LoadPlayerIntoTruck call this too, in case a bonus reaches a car before its first
// frame. Without the started_ guard, that frame would then hide the wings or the truck and switch
// off the fly collider in mid-sequence.
void PlayerEffects::Start() {
  if (started_) return;
  started_ = true;
  playerCar = gameObject()->Find("PlayerCar");
  kinematics = gameObject()->GetComponent<PlayerDynamics>();
  // MakeNow leaves alone a node that the template already has on, so the hiding calls further down
  // are still needed after it.
  for (const auto& p : rearNitro) MakeNow(p ? p->gameObject() : nullptr);
  for (const auto& p : draftEffect) MakeNow(p ? p->gameObject() : nullptr);
  MakeNow(MagnetFx.get());
  MakeNow(shield.get());
  MakeNow(brokenShield.get());
  ActivateNitroFx(false);
  ActivateDraftFx(false);
  Show(MagnetFx, false);
  // Hidden directly rather than through ActivateShieldFx(false), which would show the broken
  // shield and play its particles.
  Show(shield, false);
  Show(brokenShield, false);
  // Takes direct children only; a tagged light deeper in the car is not flashed.
  tunnelLights.clear();
  for (int i = 0; i < gameObject()->childCount(); ++i) {
    engine::GameObject* child = gameObject()->GetChild(i);
    if (child != nullptr && child->tag() == "TunnelLights") tunnelLights.emplace_back(child);
  }
  // Has to follow the search above, as it switches only the lights already in the list.
  OnActivateLights(false);
  SetFlyCollider(false);
  Show(playerWings, false);
  Show(loadTruck, false);
  // A car made after the run's start (the chosen car replaces the scene's
  // one once the run has begun, a special car swaps in) has missed
  // "OnStartGame": it shows its shadow from its first frame.
  Show(shadow, true);
}

// lightsActive is the wanted state and the first light stands for the rest, since OnActivateLights
// switches them together. The car itself must be active, or the lights could not come on and the
// call would repeat each frame.
void PlayerEffects::OnUpdate() {
  // A car object switched off and on again comes back with its lights off;
  // put them back on while they should be.
  if (lightsActive && !tunnelLights.empty() && tunnelLights.front() && !tunnelLights.front()->activeInHierarchy() &&
      gameObject()->activeInHierarchy()) {
    OnActivateLights(true);
  }
}

// ---- effects ----

void PlayerEffects::ActivateNitroFx(bool active) {
  for (const auto& p : rearNitro) {
    if (engine::ParticleSystem* ps = p.get()) {
      ps->gameObject()->SetActive(active);
      if (active) ps->Play(false);  // a single system: no search of children
    }
  }
}

void PlayerEffects::ActivateDraftFx(bool active) {
  for (const auto& p : draftEffect) {
    if (engine::ParticleSystem* ps = p.get()) {
      ps->gameObject()->SetActive(active);
      if (active) ps->Play(false);  // a single system: no search of children
    }
  }
}

// The two shields are opposites: true shows the whole one and hides the broken one, false swaps
// them and plays the break.
void PlayerEffects::ActivateShieldFx(bool active) {
  Show(shield, active);
  Show(brokenShield, !active);
  if (!active && brokenShield) {
    if (auto* ps = brokenShield->GetComponent<engine::ParticleSystem>()) ps->Play();
  }
}

void PlayerEffects::ActivateMagnetFx(bool active) { Show(MagnetFx, active); }

// One showing exhaust is enough; an empty list gives false.
bool PlayerEffects::NitroFxOn() const {
  for (const auto& p : rearNitro) {
    if (p && p->gameObject()->activeSelf()) return true;
  }
  return false;
}

bool PlayerEffects::DraftFxOn() const {
  for (const auto& p : draftEffect) {
    if (p && p->gameObject()->activeSelf()) return true;
  }
  return false;
}

bool PlayerEffects::ShieldFxOn() const { return Shown(shield); }
bool PlayerEffects::MagnetFxOn() const { return Shown(MagnetFx); }

// Each unforced call flips the parts. blinkingActive means they are hidden now: starting from
// false, the first call hides them and sets it true, the second shows them and sets it false. A
// forced call shows them and leaves it false, so it also ends a blink cleanly.
void PlayerEffects::ActivateBlink(bool forceVisible) {
  const bool visible = forceVisible || blinkingActive;
  for (const auto& part : blinkingParts) {
    engine::GameObject* o = part.get();
    if (o == nullptr) continue;
    // Switches the renderer, not the object, so the part's other components stay active.
    if (auto* r = o->GetComponent<engine::MeshRenderer>()) r->SetEnabled(visible);
  }
  blinkingActive = !visible;
}

// Plays the burst alone; the lasting flames belong to ActivateNitroFx, so the end of a nitro needs
// nothing here.
void PlayerEffects::OnNitroActive(bool active) {
  if (active && nitroExp) nitroExp->Play();
}

void PlayerEffects::PlayDebris() {
  // Counted before the system is looked at, so a car with no debris set still raises the total.
  ++debrisThrown;
  if (debris) debris->Play();
}

void PlayerEffects::OnChangePlayerEffect() {
  if (nitroExp) nitroExp->Play();
}

void PlayerEffects::OnStartGame() { Show(shadow, true); }

// Records the wanted state as well as applying it, because OnUpdate needs it to restore the lights
// later.
void PlayerEffects::OnActivateLights(bool active) {
  lightsActive = active;
  for (const auto& l : tunnelLights) Show(l, active);
}

// ---- dipper and horn ----

void PlayerEffects::ActivateDipper() {
  if (!canActiveDipper) return;
  // Closed before the routine starts and reopened at its end, so a press in between gives neither
  // sound nor flash. The sound message is optional: a car with nothing to receive it still
  // flashes.
  canActiveDipper = false;
  engine::SendMessage(gameObject(), msg::PlayPlayerSound, PlayerSoundsType::Dipper, engine::Receivers::Optional);
  StartRoutine(DipperFlash());
}

engine::Routine PlayerEffects::DipperFlash() {
  OnActivateLights(true);
  co_await engine::WaitForSeconds(kDipperReady);
  OnActivateLights(false);
  canActiveDipper = true;
}

void PlayerEffects::ActivateHorn() {
  if (!canActiveHorn) return;
  canActiveHorn = false;
  engine::SendMessage(gameObject(), msg::PlayPlayerSound, PlayerSoundsType::Horn, engine::Receivers::Optional);
  StartRoutine(HornBlast());
}

engine::Routine PlayerEffects::HornBlast() {
  OnActivateLights(true);
  // The probe starts from where the car is after this wait, not from where it was at the press.
  co_await engine::WaitForSeconds(kHornLightsBeforeProbe);
  // Searched for until found, then kept; a car without this child probes from its own origin.
  if (!hornPos) hornPos = gameObject()->Find("Smoke_pos");
  const engine::Transform& from = hornPos ? hornPos->transform() : transform();
  engine::RaycastHit hit;
  engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
  // The probe yields a single object. If that one is not tagged as traffic, no car is asked to
  // change lane.
  if (physics != nullptr &&
      physics->Raycast(from.position(), from.forward(), static_cast<float>(hornEffectDistance), hit,
                       ~engine::Layers::GetMask({"Ignore Raycast"}))) {
    engine::Log::Info("Horn hit " + hit.gameObject->name());
    if (hit.gameObject->tag() == "Traffic") {
      engine::Log::Info("Changing Lane ===!===");
      engine::SendMessage(hit.gameObject, msg::OnChangeLaneDipper, engine::Receivers::Optional);
    }
  }
  co_await engine::WaitForSeconds(kHornAfterProbe);
  OnActivateLights(false);
  canActiveHorn = true;
}

// ---- fly ----

void PlayerEffects::SetFlyCollider(bool on) {
  if (engine::Collider* c = FlyCollider.get()) c->SetEnabled(on);
}

void PlayerEffects::ShowWings(bool unfold) {
  engine::GameObject* wings = playerWings.get();
  if (wings == nullptr) return;
  // Ends any fold or unfold still running, so two tweens do not pull the scale in different
  // directions.
  engine::Tweens::Kill(wings);
  if (unfold) {
    wings->SetActive(true);
    // Starts at a twentieth of full width, so the wings appear to open sideways.
    wings->transform().SetLocalScale(Vector3G(0.05f, 1.0f, 1.0f));
    engine::Tweens::Scale(wings->transform(), Vector3G::one, kWingsFold);
  } else {
    // Hidden only when the fold has ended; hiding at once would make the wings vanish at full
    // width.
    engine::Tweens::Scale(wings->transform(), Vector3G(0.05f, 1.0f, 1.0f), kWingsFold).OnComplete([wings] {
      wings->SetActive(false);
    });
  }
}

void PlayerEffects::FlyPlayer() {
  Start();
  engine::Transform& car = transform();
  // Read before the climb and handed to FlyLanding, because by then the car's own height is the
  // raised one: from 0.2 it climbs to 5.2 and must come back to 0.2.
  const float startHeight = car.position().y;
  engine::Tweens::MoveY(car, startHeight + kFlyRise, 1.0f).OnStart([this] {
    isFlyActive = true;
    RunLink::Current().RefillCountdown();
    SetFlyCollider(true);
    ShowWings(true);
    RunLink::Current().FireNitroBooster();
    if (FollowPlayer* cam = Camera()) cam->OnPlayerFly(10.0f, 3.0f);
    // Both tyre groups and both poses must be set, or neither side moves.
    if (leftTireParent && rightTireParent && lefttyreEndRotationPosition && rightTireEndRotationPosition) {
      for (const auto& [group, pose] : {std::pair{leftTireParent.get(), lefttyreEndRotationPosition.get()},
                                        std::pair{rightTireParent.get(), rightTireEndRotationPosition.get()}}) {
        engine::Tweens::LocalMove(group->transform(), pose->transform().localPosition(), durationtoflyingtire);
        engine::Tweens::LocalRotate(group->transform(), pose->transform().eulerAngles(), durationtoflyingtire);
      }
    }
  });
  StartRoutine(FlyLanding(startHeight));
}

engine::Routine PlayerEffects::FlyLanding(float startHeight) {
  // Counted from take-off, so it includes the one-second climb: with flyTime at 10 the car starts
  // down at about 10 s and lands at about 11 s.
  co_await engine::WaitForSeconds(flyTime);
  engine::Tweens::MoveY(transform(), startHeight, 1.0f)
      .OnStart([this] {
        if (leftTireParent && rightTireParent) {
          for (engine::GameObject* group : {leftTireParent.get(), rightTireParent.get()}) {
            engine::Tweens::LocalRotate(group->transform(), Vector3G::zero, durationtoflyingtire);
          }
        }
        ShowWings(false);
      })
      .OnComplete([this] {
        // The collider and isFlyActive last through the descent and end only here, when the car is
        // back at its starting height.
        RunLink::Current().RefillCountdown();
        SetFlyCollider(false);
        isFlyActive = false;
      });
  if (FollowPlayer* cam = Camera()) cam->OnPlayerFly(5.5f, 1.5f);
}

// ---- the carrier truck ----

void PlayerEffects::LoadPlayerIntoTruck() {
  Start();
  engine::Log::Info("Loading Player Into truck");
  StartRoutine(TruckRide());
}

// With flyTime at 10 the ride lasts about 15 s: 10 s with the fly collider on, 2 s more with it
// off, then 3 s of driving off. The truck's 1.5 s approach runs inside the first wait.
engine::Routine PlayerEffects::TruckRide() {
  // Held by a weak handle: a world change may destroy the car meanwhile.
  const engine::Ref<engine::GameObject> truck = loadTruck;
  if (engine::GameObject* t = truck.get()) {
    t->SetActive(true);
    // Backs up under the car ("IsLoad").
    t->transform().SetLocalPosition(kTruckPark);
    engine::Tweens::LocalMoveZ(t->transform(), 0.0f, 1.5f);
  }
  if (FollowPlayer* cam = Camera()) cam->OnPlayerFly(10.0f, 1.5f);
  SetFlyCollider(true);
  co_await engine::WaitForSeconds(flyTime);
  if (FollowPlayer* cam = Camera()) cam->OnPlayerFly(5.5f, 1.5f);
  SetFlyCollider(false);
  co_await engine::WaitForSeconds(2.0f);
  // Drives off ahead.
  if (engine::GameObject* t = truck.get()) engine::Tweens::LocalMoveZ(t->transform(), 120.0f, kTruckDriveOff);
  // Waits out the drive to 120 ahead, at an average of 40 units a second from the car, so the
  // truck is not hidden before it has gone.
  co_await engine::WaitForSeconds(kTruckDriveOff);
  if (engine::GameObject* t = truck.get()) {
    // The tween is stopped first, as one last step could move the truck off its parking place.
    engine::Tweens::Kill(t);
    t->SetActive(false);
    t->transform().SetLocalPosition(kTruckPark);
    t->transform().SetLocalRotation(QuaternionG::identity);
  }
}

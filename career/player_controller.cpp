/*
 * Connects the player object, be it a vehicle, a person or a helicopter, with the level around it.
 * OnEnable fills empty references by child name and puts lamps, confetti and cameras into their
 * starting state. The trigger callbacks then act on the tag of the volume touched, and enterGate
 * pairs a gate's opening with its closing. PlaceAt and SetFrozen are the base for setParents and
 * setPosition, which move the player for a scene. Starting and stopping the water jet share
 * jetTween_, so the newer ramp replaces the older.
 */
#include "career/player_controller.h"

#include "common/sound_switches.h"

#include <cmath>

#include "career/career_sounds.h"
#include "career/door_handler.h"
#include "career/traffic_controller.h"
#include "career/game_manager.h"
#include "career/game_playscript.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/character/animator.h"
#include "engine/character/orbit_camera.h"
#include "engine/character/third_person_controller.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/helicopter/helicopter_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tweens.h"
#include "engine/vehicle/vehicle_behavior.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_follow_camera.h"
#include "engine/ui/ui_operations.h"

ENGINE_DEFINE_COMPONENT(PlayerController)
void PlayerController::Declare(engine::ComponentDecl<PlayerController>& d) {
  using P = PlayerController;
  d.Field("confettiParticles", &P::confettiParticles);
  d.Field("headlights", &P::headlights);
  d.Field("truckFollowCamera", &P::truckFollowCamera);
  d.Field("Distance", &P::Distance);
  d.Field("hight", &P::hight);
  d.Field("tpsOffsety", &P::tpsOffsety);
  d.Field("isChangeBehavior", &P::isChangeBehavior);
  d.Field("BehaviorIndex", &P::BehaviorIndex);
  d.Field("PlayertpsChildTransform", &P::PlayertpsChildTransform);
  d.Field("cutsceneCamera", &P::cutsceneCamera);
  d.Field("doorOpenCloseAnimator", &P::doorOpenCloseAnimator);
  d.Field("enterPosition", &P::enterPosition);
  d.Field("exitPosition", &P::exitPosition);
  d.Field("animator", &P::animator);
  d.Field("isChangeXrotationValue", &P::isChangeXrotationValue);
  d.Field("xMini", &P::xMini);
  d.Field("xMax", &P::xMax);
  d.Field("isUsedFireparttcles", &P::isUsedFireparttcles);
  d.Field("fireParticles", &P::fireParticles);
  d.Field("fireParticlesMiniSpeed", &P::fireParticlesMiniSpeed);
  d.Field("FireparticlesMaxSpeed", &P::FireparticlesMaxSpeed);
  d.Field("FireParticlesSpeed", &P::FireParticlesSpeed);
  engine::DeclareOperation(d, "headlightsControls", &PlayerController::headlightsControls);
  engine::DeclareOperation(d, "DoorOpenClose", &PlayerController::DoorOpenClose);
}

void PlayerController::OnEnable() {
  // A truck builds its parts when it is made, after the scene's references
  // were resolved: find its lamps by name.
  if (!headlights) headlights = gameObject()->Find("Headlights");
  // Likewise the points passengers get in and out at, the door they use and
  // the animator of a person (the fire-fighter's stance and hose).
  if (!enterPosition) enterPosition = gameObject()->Find("EnterPoint");
  if (!exitPosition) exitPosition = gameObject()->Find("ExitPoint");
  if (!doorOpenCloseAnimator) {
    if (engine::GameObject* door = gameObject()->Find("Door")) doorOpenCloseAnimator = door->GetComponent<engine::Animator>();
  }
  if (!animator) animator = GetComponent<engine::Animator>();
  // The flag and the lamp object are reset together, so the first headlightsControls after
  // enabling turns the lamps on.
  headlighton = false;
  if (engine::GameObject* h = headlights.get()) h->SetActive(false);
  enterGate = false;
  rb = GetComponent<engine::Rigidbody>();
  if (engine::GameObject* c = confettiParticles.get()) c->SetActive(false);
  // The camera values are copied here once; a later change to Distance, hight or tpsOffsety shows
  // only after the next enable.
  if (engine::VehicleFollowCamera* cam = truckFollowCamera.get()) {
    cam->distance = Distance;
    cam->height = hight;
    cam->heightOffset = tpsOffsety;
  }
  if (engine::GameObject* c = cutsceneCamera.get()) c->SetActive(false);
}

void PlayerController::OnFirstFrame() { StartRoutine(SelectBehaviourSoon()); }

engine::Routine PlayerController::SelectBehaviourSoon() {
  co_await engine::WaitForRealSeconds(0.2f);
  // isChangeBehavior and BehaviorIndex are read after the wait, so the values they have by then
  // are the ones that count.
  if (isChangeBehavior) engine::VehicleBehavior::Select(BehaviorIndex);
}

// ---- route triggers ----

void PlayerController::OnTriggerEnter(engine::Collider* other) {
  if (other == nullptr) return;
  engine::GameObject* volume = other->gameObject();
  GamePlayscript* gameplay = GamePlayscript::instance();
  // First match decides.
  if (volume->CompareTag("Finished")) {
    if (GameManager::instance() != nullptr && gameplay != nullptr) gameplay->winGame();
  } else if (volume->CompareTag("failed")) {
    if (GameManager::instance() != nullptr && gameplay != nullptr) gameplay->FailedGame();
  } else if (volume->CompareTag("traffic")) {
    CareerSounds::Play(CareerSounds::Clip::trafichorn);
    // Starts the wait that OnTriggerStay keeps renewing and OnTriggerExit ends with a delay. The
    // horn belongs here because entering happens once per visit, while staying repeats.
    if (auto* car = volume->GetComponentInParent<trafficController>()) car->Wait();
  } else if (volume->CompareTag("checkpoints")) {
    if (engine::GameObject* c = confettiParticles.get()) c->SetActive(true);
    CareerSounds::Play(CareerSounds::Clip::checkpoints);
    // Hiding the volume makes a checkpoint count once.
    volume->SetActive(false);
  } else if (volume->CompareTag("SeatBeltCheck")) {
    // OnEnable does not clear this flag, so switching the player off and on does not bring the
    // check back.
    if (seatBeltCheck) return;
    seatBeltCheck = true;
    // The volume's own sound, played at its place: hiding the volume would
    // cut its source off at once.
    if (auto* source = volume->GetComponent<engine::AudioSource>()) {
      auto* audio = gameObject()->engine().GetService<engine::AudioService>();
      if (audio != nullptr && sound_switches::EffectsOn()) {
        audio->PlayClipAtPoint(source->clip(), volume->transform().position(), source->volume());
      }
    }
    volume->SetActive(false);
    if (gameplay != nullptr) gameplay->SetSeatBeltDetails();
  }
}

void PlayerController::OnTriggerStay(engine::Collider* other) {
  if (other == nullptr) return;
  engine::GameObject* volume = other->gameObject();
  if (volume->CompareTag("traffic")) {
    // Held while the player stands in its way.
    if (auto* car = volume->GetComponentInParent<trafficController>()) car->Wait();
  } else if (volume->CompareTag("gate")) {
    // This callback repeats while the player is inside, so the flag lets only the first call open
    // the gate. It is set only once a doorHandler is found.
    if (enterGate) return;
    if (auto* gate = volume->GetComponent<doorHandler>()) {
      enterGate = true;
      gate->OpenGate();
    }
  }
}

void PlayerController::OnTriggerExit(engine::Collider* other) {
  if (other == nullptr) return;
  engine::GameObject* volume = other->gameObject();
  if (volume->CompareTag("traffic")) {
    // The wait runs on the car: one blown up meanwhile just never resumes.
    if (auto* car = volume->GetComponentInParent<trafficController>()) car->ResumeAfter(5.0f);
  } else if (volume->CompareTag("gate")) {
    // Leaving a gate volume that never opened a gate closes nothing.
    if (!enterGate) return;
    enterGate = false;
    if (auto* gate = volume->GetComponent<doorHandler>()) gate->CloseGate();
  }
}

// ---- lights, doors, stance ----

void PlayerController::headlightsControls() {
  headlighton = !headlighton;
  if (engine::GameObject* h = headlights.get()) h->SetActive(headlighton);
}

void PlayerController::DoorOpenClose(const std::string& paraName) {
  // The name goes straight to the animator, so it has to match a trigger the door's animator
  // knows.
  if (engine::Animator* a = doorOpenCloseAnimator.get()) a->SetTrigger(paraName);
}

void PlayerController::SetFireFighter() {
  if (engine::Animator* a = animator.get()) a->SetBool("FireStart", true);
  GameManager* gm = GameManager::instance();
  if (gm != nullptr && gm->tpsCamera) {
    engine::OrbitCamera* cam = gm->tpsCamera.get();
    // The arc is round the way the person faces when the stance starts: a
    // basket can face any way, and fixed world angles would leave the fire
    // outside the arc for most of the town.
    const Vector3G f = transform().forward();
    // atan2 of x over z gives the heading in degrees from +z toward +x; 57.29578 turns radians
    // into degrees. A person facing +x gets 90, and with xMini -40 and xMax 40 the arc runs from
    // 50 to 130.
    const float facing = std::atan2(f.x, f.z) * 57.29578f;
    cam->limitX = true;
    cam->xMinLimit = facing + xMini;
    cam->xMaxLimit = facing + xMax;
    // Starts the view straight ahead, which lies inside the arc as long as xMini is not above 0
    // and xMax not below it.
    cam->mouseX = facing;
  }
}

void PlayerController::EnableDisableCutSceneCamera(bool state) {
  if (engine::GameObject* c = cutsceneCamera.get()) c->SetActive(state);
}

// ---- water jet ----

void PlayerController::StartFireParticles() {
  // Without the jet option the "Firing" stance is left alone too, here and in StopFireParticles.
  if (!isUsedFireparttcles) return;
  if (engine::GameObject* jet = fireParticles.get()) {
    auto* fx = jet->GetComponent<engine::ParticleSystem>();
    jet->SetActive(true);
    // Only the jet's own tween: a ladder or gate moving meanwhile goes on.
    jetTween_.Kill();
    if (fx != nullptr) {
      // Set before Play, so the first particles already leave at the low speed and the tween
      // raises it from there.
      fx->startSpeed = fireParticlesMiniSpeed;
      fx->Play();
      // The tween can outlive the particle system, so both lambdas hold a Ref and check it on each
      // call.
      engine::Ref<engine::ParticleSystem> f(fx);
      jetTween_ = engine::Tweens::To(
          fx, [f] { return f ? f->startSpeed : 0.0f; },
          [f](float v) {
            if (f) f->startSpeed = v;
          },
          FireparticlesMaxSpeed, FireParticlesSpeed);
    }
  }
  if (engine::Animator* a = animator.get()) a->SetBool("Firing", true);
}

void PlayerController::StopFireParticles() {
  if (!isUsedFireparttcles) return;
  if (engine::GameObject* jet = fireParticles.get()) {
    auto* fx = jet->GetComponent<engine::ParticleSystem>();
    // The speeding-up tween has to go first, or it would go on raising startSpeed while the new
    // one lowers it.
    jetTween_.Kill();
    if (fx != nullptr) {
      // From full speed down, also when it was still speeding up.
      fx->startSpeed = FireparticlesMaxSpeed;
      engine::Ref<engine::ParticleSystem> f(fx);
      engine::Ref<engine::GameObject> j(jet);
      // The jet stays visible while its speed falls and is hidden only at the end.
      // StartFireParticles kills this tween, since a jet restarted during the fall would otherwise
      // be switched off by the old OnComplete.
      jetTween_ = engine::Tweens::To(
                      fx, [f] { return f ? f->startSpeed : 0.0f; },
                      [f](float v) {
                        if (f) f->startSpeed = v;
                      },
                      fireParticlesMiniSpeed, FireParticlesSpeed)
                      .OnComplete([j] {
                        if (engine::GameObject* o = j.get()) o->SetActive(false);
                      });
    } else {
      // With no particle system there is no speed to bring down, so the jet is hidden at once.
      jet->SetActive(false);
    }
  }
  if (engine::Animator* a = animator.get()) a->SetBool("Firing", false);
}

// ---- placing and attaching ----

void PlayerController::SetFrozen(bool frozen) {
  // Frozen means a kinematic body. rb is filled in OnEnable, so the direct lookup serves a call
  // made before that; with no body the call does nothing.
  if (engine::Rigidbody* body = rb ? rb.get() : GetComponent<engine::Rigidbody>()) body->SetIsKinematic(frozen);
}

bool PlayerController::frozen() const {
  const engine::Rigidbody* body = rb ? rb.get() : GetComponent<engine::Rigidbody>();
  // A player without a body counts as not frozen.
  return body != nullptr && body->isKinematic();
}

void PlayerController::PlaceAt(const Vector3G& position, const QuaternionG& rotation) {
  // The first controller found does the move through its own Teleport, so it can bring its own
  // state along with the transform. Only an object with none of the three is moved directly.
  if (auto* v = GetComponent<engine::VehicleController>()) {
    v->Teleport(position, rotation);
  } else if (auto* c = GetComponent<engine::ThirdPersonController>()) {
    c->Teleport(position, rotation);
  } else if (auto* h = GetComponent<engine::HelicopterController>()) {
    h->Teleport(position, rotation);
  } else {
    transform().SetPositionAndRotation(position, rotation);
    if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>()) {
      // Clears the speed from before the move, so a plain body does not carry on with it at the
      // new place.
      body->SetVelocity(Vector3G::zero);
      body->SetAngularVelocity(Vector3G::zero);
    }
  }
}

void PlayerController::setParents(engine::GameObject* parent, bool ischangecameraValue, float camDistance) {
  GamePlayscript* gameplay = GamePlayscript::instance();
  if (gameplay != nullptr) {
    gameplay->activeFaidinout(true);
    gameplay->ActiveDisableFireFighterControls(true);
  }
  // Frozen before it is attached, so that physics does not move the player away from its new
  // parent.
  SetFrozen(true);
  gameObject()->SetParent(parent);
  if (ischangecameraValue) {
    GameManager* gm = GameManager::instance();
    // Sets the default distance of the shared third-person camera, and nothing here puts the old
    // value back.
    if (gm != nullptr && gm->tpsCamera) gm->tpsCamera->defaultDistance = camDistance;
  }
}

void PlayerController::setPosition(engine::GameObject* position, bool Iskinatic) {
  if (GamePlayscript* gameplay = GamePlayscript::instance()) gameplay->activeFaidinout(true);
  // Without a target the player stays where it is, but the fade and the frozen state below still
  // apply.
  if (position != nullptr) PlaceAt(position->transform().position(), position->transform().rotation());
  // Comes after the move, so Iskinatic decides the final state whatever the placing did to the
  // body. False also releases a player that was frozen before.
  SetFrozen(Iskinatic);
}

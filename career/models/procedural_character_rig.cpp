/*
 * Animates a jointed figure from how fast it moves and from two animator flags, without any clips.
 * Each late update measures the speed, eases it into a few weights between 0 and 1, and writes the
 * limb, head and body transforms from those weights. The poses are offsets from rest transforms
 * recorded once, so errors do not add up from frame to frame. The weights are snapped to exactly
 * zero near the end of a fade, which lets a figure at rest skip the writing.
 */
#include "career/models/procedural_character_rig.h"

#include <algorithm>
#include <cmath>

#include "engine/character/animator.h"
#include "engine/character/third_person_controller.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

using namespace engine;


ENGINE_DEFINE_COMPONENT(ProceduralCharacterRig)

void ProceduralCharacterRig::Declare(ComponentDecl<ProceduralCharacterRig>& d) {
  d.Field("strideLength", &ProceduralCharacterRig::strideLength);
  d.Field("legSwing", &ProceduralCharacterRig::legSwing);
  d.Field("armSwing", &ProceduralCharacterRig::armSwing);
  d.Field("fullSwingSpeed", &ProceduralCharacterRig::fullSwingSpeed);
  d.Field("minSwing", &ProceduralCharacterRig::minSwing);
  d.Field("stillSpeed", &ProceduralCharacterRig::stillSpeed);
  d.Field("bobHeight", &ProceduralCharacterRig::bobHeight);
  d.Field("blendRate", &ProceduralCharacterRig::blendRate);
  d.Field("fireStartBool", &ProceduralCharacterRig::fireStartBool);
  d.Field("firingBool", &ProceduralCharacterRig::firingBool);
  d.Field("speedFloat", &ProceduralCharacterRig::speedFloat);
  d.Field("model", &ProceduralCharacterRig::model);
  d.Field("head", &ProceduralCharacterRig::head);
  d.Field("leftArm", &ProceduralCharacterRig::leftArm);
  d.Field("rightArm", &ProceduralCharacterRig::rightArm);
  d.Field("leftLeg", &ProceduralCharacterRig::leftLeg);
  d.Field("rightLeg", &ProceduralCharacterRig::rightLeg);
  d.Field("nozzle", &ProceduralCharacterRig::nozzle);
}

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Share of the remaining gap to close in this frame, the same over a given time at any frame rate:
// rate 12 and dt 0.02 give about 0.21. A rate of zero or less jumps straight to the target.
float Ease(float rate, float dt) { return rate <= 0.0f ? 1.0f : 1.0f - std::exp(-rate * dt); }

// Arms in the hose pose: both raised forward, the left one reaching across
// to the hose behind the nozzle in the right hand.
const Vector3G kHoseRightArm(-84.0f, -6.0f, 0.0f);
// The angles are degrees from the hanging arm: about -90 on x would hold it level in front.
const Vector3G kHoseLeftArm(-70.0f, 30.0f, 0.0f);

// Faster than this between two frames is a placement, not a walk.
constexpr float kTeleportSpeed = 20.0f;

}  // namespace

void ProceduralCharacterRig::ResolveParts() {
  GameObject* self = gameObject();
  // Only empty references are looked up, so parts assigned by hand are kept, and parts built after
  // this component are picked up on a later frame.
  if (!model) model = self->Find("Model");
  if (!head) head = self->Find("Model/Head");
  if (!leftArm) leftArm = self->Find("Model/LeftArm");
  if (!rightArm) rightArm = self->Find("Model/RightArm");
  if (!leftLeg) leftLeg = self->Find("Model/LeftLeg");
  if (!rightLeg) rightLeg = self->Find("Model/RightLeg");
  if (!nozzle) nozzle = self->Find("Model/RightArm/Nozzle");
  if (!animator_) animator_ = GetComponent<Animator>();
  if (!controller_) controller_ = GetComponent<ThirdPersonController>();
  // Rest is recorded once, when the model is first known, and kept through disabling; taking it
  // again in mid-stride would make a swung limb the new rest. The limbs have to exist by then, as
  // a missing one gets a default Rest.
  if (!restKnown_ && model) {
    auto rest = [](const Ref<GameObject>& o) {
      Rest r;
      if (GameObject* g = o.get()) {
        r.rotation = g->transform().localRotation();
        r.position = g->transform().localPosition();
      }
      return r;
    };
    modelRest_ = rest(model);
    headRest_ = rest(head);
    leftArmRest_ = rest(leftArm);
    rightArmRest_ = rest(rightArm);
    leftLegRest_ = rest(leftLeg);
    rightLegRest_ = rest(rightLeg);
    restKnown_ = true;
  }
}

void ProceduralCharacterRig::OnEnable() {
  ResolveParts();
  // Forgets the last position, so a move made while disabled is not taken for a step.
  lastKnown_ = false;
  speed_ = 0.0f;
  // Makes the next update write the pose even if the figure is standing still.
  restPosed_ = false;
}

float ProceduralCharacterRig::MeasureSpeed(float dt) {
  GameObject* self = gameObject();
  GameObject* parent = self->parent();
  const Vector3G local = transform().localPosition();
  const bool sameParent = lastKnown_ && lastParent_.get() == parent;
  const Vector3G delta = local - lastLocal_;
  // Stored before any return, so when the controller stops supplying the speed the next delta
  // covers one frame only.
  lastLocal_ = local;
  lastParent_ = parent;
  lastKnown_ = true;

  const ThirdPersonController* c = controller_.get();
  if (c != nullptr && c->isActiveAndEnabled() && c->body() != nullptr && !c->isKinematic()) return c->speed();
  // A first sample or a new parent has no comparable earlier position, so it counts as standing.
  if (!sameParent || dt <= 0.0f) return 0.0f;
  // Motion relative to the parent: riding a moving basket is not walking.
  const Vector3G world = parent != nullptr ? parent->transform().TransformVector(delta) : delta;
  // Height is left out. A move of 0.03 in 0.02 s gives 1.5; a move of 1 gives 50, which is over
  // the limit and becomes 0.
  const float v = std::sqrt(world.x * world.x + world.z * world.z) / dt;
  return v > kTeleportSpeed ? 0.0f : v;
}

void ProceduralCharacterRig::Pose(GameObject* o, const Rest& rest, const Vector3G& euler) {
  if (o == nullptr) return;
  // Sets the rotation from rest rather than adding to the current one; the angles turn about the
  // part's own rest axes.
  o->transform().SetLocalRotation(rest.rotation * QuaternionG::Euler(euler));
}

void ProceduralCharacterRig::OnLateUpdate() {
  ResolveParts();
  Animator* anim = animator_.get();
  const float dt = anim != nullptr ? anim->deltaTime() : Time::deltaTime();
  if (dt <= 0.0f) return;  // paused: hold the pose

  const float raw = MeasureSpeed(dt);
  // A measured speed jumps between frames with and without a physics step;
  // the controller's does not need this, but it does no harm.
  speed_ += (raw - speed_) * Ease(12.0f, dt);
  if (speed_ < 1e-3f) speed_ = 0.0f;
  if (anim != nullptr && !speedFloat.empty()) anim->SetFloat(speedFloat, speed_);

  const float wantSwing =
      speed_ > stillSpeed ? std::clamp(speed_ / std::max(fullSwingSpeed, 0.01f), std::clamp(minSwing, 0.0f, 1.0f), 1.0f)
                          : 0.0f;
  swing_ += (wantSwing - swing_) * Ease(blendRate, dt);
  if (wantSwing == 0.0f && swing_ < 0.002f) swing_ = 0.0f;
  // The phase advances with distance, not time: one strideLength covered is one full cycle, a step
  // with each leg.
  phase_ = std::fmod(phase_ + kTwoPi * speed_ / std::max(strideLength, 0.05f) * dt, kTwoPi);

  const bool fireStart = anim != nullptr && !fireStartBool.empty() && anim->GetBool(fireStartBool);
  const bool firing = anim != nullptr && !firingBool.empty() && anim->GetBool(firingBool);
  hose_ += ((fireStart || firing ? 1.0f : 0.0f) - hose_) * Ease(blendRate, dt);
  firing_ += ((firing ? 1.0f : 0.0f) - firing_) * Ease(blendRate, dt);
  // An eased value only creeps towards zero, and the rest test below compares with exactly zero.
  if (!fireStart && !firing && hose_ < 0.002f) hose_ = 0.0f;
  if (!firing && firing_ < 0.002f) firing_ = 0.0f;
  kickClock_ = std::fmod(kickClock_ + dt, 100.0f);

  // Standing at rest: the pose is already written, leave the transforms be
  // (a crowd of waiting passengers costs nothing).
  const bool rest = swing_ == 0.0f && hose_ == 0.0f && firing_ == 0.0f;
  if (rest && restPosed_) return;
  // Set before the writing, so the first frame at rest still writes the final pose and only later
  // ones are skipped.
  restPosed_ = rest;

  const float s = std::sin(phase_), c = std::cos(phase_);
  const float leg = s * legSwing * swing_;
  // The opposite sign swings each arm against the leg on its side.
  const float arm = -s * armSwing * swing_;
  const float kick = std::sin(kickClock_ * 31.0f) * 1.6f * firing_;
  auto blend = [this](const Vector3G& walk, const Vector3G& hose) { return Vector3G::Lerp(walk, hose, hose_); };

  Pose(leftLeg.get(), leftLegRest_, Vector3G(leg, 0, 0));
  Pose(rightLeg.get(), rightLegRest_, Vector3G(-leg, 0, 0));
  // At hose_ 1 the walking swing is gone from the arms. The kick is added after the blend, so it
  // shakes both arms together.
  Pose(leftArm.get(), leftArmRest_, blend(Vector3G(arm, 0, 0), kHoseLeftArm) + Vector3G(kick, 0, 0));
  Pose(rightArm.get(), rightArmRest_, blend(Vector3G(-arm, 0, 0), kHoseRightArm) + Vector3G(kick, 0, 0));
  // The head keeps looking ahead against the body's lean.
  const float lean = 5.0f * swing_ - 4.0f * firing_;
  // The head hangs under the model and inherits its lean: at full swing the body tips 5 degrees,
  // the head takes back 3 and ends at 2.
  Pose(head.get(), headRest_, Vector3G(-0.6f * lean, 0, 0));
  if (GameObject* m = model.get()) {
    m->transform().SetLocalPositionAndRotation(
        modelRest_.position + Vector3G(0, -bobHeight * swing_ * (1.0f - std::abs(c)), 0),
        modelRest_.rotation * QuaternionG::Euler(lean, 0, 0));
  }
  if (GameObject* n = nozzle.get()) {
    // Switches halfway through the blend, when the arms are partly raised, and calls SetActive
    // only on a change.
    const bool show = hose_ > 0.5f;
    if (n->activeSelf() != show) n->SetActive(show);
  }
}


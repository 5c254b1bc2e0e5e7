#pragma once
// Procedural animation for the code-built people (CharacterBuilder): a walk
// cycle that swings arms and legs and bobs the body with the ground speed,
// and the hose pose (arms raised holding the nozzle) while the Animator's
// "FireStart" or "Firing" bool is set; "Firing" adds the jet's kick.
//
// Ground speed: the ThirdPersonController's walking speed while it drives a
// free body; otherwise the object's own motion relative to its parent, so a
// passenger led along a path walks, while a fire-fighter riding the ladder's
// basket (a kinematic child) stands still. The speed is also written to the
// Animator float "Speed" for other readers.
//
// Runs in OnLateUpdate on the Animator's clock (game time by default), and
// only turns the limb pivots, so it never fights the physics.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "math/quaterniong.h"
#include "math/vector3g.h"

namespace engine {
class Animator;
class GameObject;
class ThirdPersonController;
}  // namespace engine



class ProceduralCharacterRig : public engine::Component {
  ENGINE_COMPONENT(ProceduralCharacterRig)
public:
  // ---- walk (metres, degrees, seconds) ----
  float strideLength = 1.3f;     // ground covered by one full cycle (two steps)
  float legSwing = 34.0f;        // each way at full swing
  float armSwing = 30.0f;
  float fullSwingSpeed = 3.5f;   // ground speed that gives the full swing
  float minSwing = 0.55f;        // share of the swing at the slowest walk
  float stillSpeed = 0.15f;      // slower than this stands
  float bobHeight = 0.045f;
  float blendRate = 8.0f;        // 1/s into and out of the walk and the hose pose

  // ---- hose pose ----
  std::string fireStartBool = "FireStart";
  std::string firingBool = "Firing";
  std::string speedFloat = "Speed";  // written each frame; empty: not written

  // Parts, found by name under the object when not set (see CharacterBuilder).
  engine::Ref<engine::GameObject> model, head, leftArm, rightArm, leftLeg, rightLeg, nozzle;

  // ---- state ----
  float groundSpeed() const { return speed_; }
  float swing() const { return swing_; }   // 0 standing .. 1 full stride
  float hose() const { return hose_; }     // 0 arms free .. 1 holding the hose
  float phase() const { return phase_; }   // radians

  void OnEnable() override;
  void OnLateUpdate() override;

private:
  struct Rest {
    QuaternionG rotation;
    Vector3G position;
  };
  void ResolveParts();
  float MeasureSpeed(float dt);
  static void Pose(engine::GameObject* o, const Rest& rest, const Vector3G& euler);

  engine::Ref<engine::Animator> animator_;
  engine::Ref<engine::ThirdPersonController> controller_;
  Rest modelRest_, headRest_, leftArmRest_, rightArmRest_, leftLegRest_, rightLegRest_;
  bool restKnown_ = false;
  Vector3G lastLocal_;
  engine::Ref<engine::GameObject> lastParent_;
  bool lastKnown_ = false;
  float speed_ = 0.0f;
  float swing_ = 0.0f;
  float hose_ = 0.0f;
  float firing_ = 0.0f;
  float phase_ = 0.0f;
  float kickClock_ = 0.0f;
  bool restPosed_ = false;  // the rest pose is on the pivots
};


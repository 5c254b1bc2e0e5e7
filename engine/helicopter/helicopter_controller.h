#pragma once
// The arcade flight controller of a helicopter: it owns how the body flies
// (lift, pitch forward/back, strafe, yaw, altitude hold, take-off and
// landing on the skids), the rotor spin and the looping rotor sound.
//
// Put it on the object with the Rigidbody and the colliders (the root sits at
// the bottom of the skids). The body always stays upright: rotation about x
// and z is locked and only yaw turns it; the tilt you see is the `model`
// child leaning with the motion, so the helicopter can never tip over.
//
// Life of a helicopter:
//   - It starts landed and kinematic (frozen). A kinematic helicopter ignores
//     every input; the game releases it by clearing the body's kinematic flag.
//   - Released on the ground it idles (rotor at idle speed) until lift input
//     spins the rotor up and it takes off.
//   - Flying, it climbs or descends while lift is held and holds its altitude
//     when lift is let go; with no input at all it brakes to a hover.
//   - Descending onto the ground lands it (isLanded), and it idles again.
//   - With the engine off the rotor spins down and the lift goes with it.
//
// Input: from the action layer (`inputFromActions`, the default) through the
// action names below, or from code with SetInput (the autopilot, tests).
// Every value is -1..1: lift + up, forward + nose first, strafe + right,
// yaw + turn right.

#include <vector>
#include <string>

#include "engine/physics/raycast_hit.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/rigidbody_constraints.h"
#include "math/quaterniong.h"
#include "math/vector3g.h"

namespace engine {

class AudioSource;
class GameObject;
class Rigidbody;

// Landed: on the skids. Flying: in the air under control. Held: kinematic
// off the ground (the game holds it somewhere); it hovers when released.
enum class HeliFlightState { Landed, Flying, Held };

class HelicopterController : public Component {
  ENGINE_COMPONENT(HelicopterController)
public:
  // ---- input ----
  bool inputFromActions = true;
  std::string liftAction = "Lift";      // + up, - down
  std::string descendAction;            // optional extra action pulling down (0..1)
  std::string forwardAction = "MoveY";  // + forward
  std::string strafeAction = "Strafe";  // + right
  std::string yawAction = "Yaw";        // + turn right

  // ---- engine and rotor ----
  bool engineOn = true;
  bool startKinematic = true;  // frozen at creation, until the game releases it
  float idleRotor = 0.35f;     // rotor speed (0..1) while idling on the ground
  float takeOffRotor = 0.95f;  // rotor speed needed to leave the ground
  float spinUpRate = 0.6f;     // rotor speed gained per second
  float spinDownRate = 0.3f;   // rotor speed lost per second
  float mainRotorRpm = 420.0f;
  float tailRotorRpm = 1400.0f;

  // ---- flight (metres, seconds, degrees) ----
  float forwardSpeed = 24.0f;
  float backwardSpeed = 9.0f;
  float strafeSpeed = 11.0f;
  float climbSpeed = 7.0f;
  float descendSpeed = 5.0f;
  float horizontalAcceleration = 9.0f;  // m/s² at most
  float verticalAcceleration = 10.0f;   // m/s² at most
  float responseTime = 0.35f;           // seconds to close a velocity gap
  float altitudeHoldGain = 1.6f;        // 1/s: vertical speed per metre off the held height
  float minHoverHeight = 1.2f;          // a hover never holds lower than this above the ground
  float yawSpeed = 80.0f;               // degrees per second at full yaw input
  float yawAcceleration = 240.0f;       // degrees per second²
  float landingHeight = 0.3f;           // skids this close to the ground count as down
  float groundProbe = 500.0f;           // how far down the ground is looked for

  // ---- look ----
  float maxPitch = 14.0f;  // lean forward/back at full speed or push
  float maxRoll = 16.0f;   // bank at full strafe or hard turns
  float tiltSmoothing = 4.0f;  // 1/s

  // ---- sound ----
  std::string rotorClip = "engine_hum";
  float rotorVolume = 0.8f;

  // ---- parts (found by name under the object when not set) ----
  Ref<GameObject> model;      // "Model": leans with the motion
  Ref<GameObject> mainRotor;  // "Model/MainRotor": spins about its up axis
  Ref<GameObject> tailRotor;  // "Model/TailRotor": spins about its right axis

  // ---- code input ----
  // Used while inputFromActions is false; kept until changed.
  void SetInput(float lift, float forward, float strafe, float yaw);
  void ClearInput() { SetInput(0, 0, 0, 0); }

  // Places the helicopter and stops it dead: no velocity, no spin, level
  // (only the yaw of `rotation` is kept). Its held altitude becomes the new
  // height, and the next step decides whether it stands or flies there.
  void Teleport(const Vector3G& position, const QuaternionG& rotation);

  // ---- state ----
  // Height of the skids above the ground below (the world height when there
  // is no ground within groundProbe).
  float altitude() const { return altitude_; }
  float speedKmh() const;
  bool isFlying() const { return state_ == HeliFlightState::Flying; }
  bool isLanded() const { return state_ == HeliFlightState::Landed; }
  HeliFlightState state() const { return state_; }
  bool isKinematic() const;
  // 0 (still) .. 1 (flight speed).
  float rotorSpeed() const { return rotor_; }
  float heldHeight() const { return holdY_; }
  // Heading in degrees about up (0 = +z, 90 = +x).
  float heading() const;
  Rigidbody* body() const { return body_.get(); }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFixedStep() override;
  void OnUpdate() override;

private:
  struct Input {
    float lift = 0, forward = 0, strafe = 0, yaw = 0;
  };
  Input ReadInput() const;
  void ResolveParts();
  // Casts down for the ground; sets altitude_ and groundY_.
  void ProbeGround();
  void Fly(const Input& in, float dt);
  void KeepLevel();
  void UpdateRotor(float dt, bool wantsLift);
  // Landed it is pinned where it stands (no slide, no turn on the skids);
  // flying only yaw may turn it.
  void ApplyConstraints();
  void SetState(HeliFlightState state);
  void UpdateTilt(float dt);
  void UpdateSound();

  Ref<Rigidbody> body_;
  RigidbodyConstraints baseConstraints_ = RigidbodyConstraints::None;  // what the body's data asked for
  bool baseKnown_ = false;
  Ref<AudioSource> audio_;
  HeliFlightState state_ = HeliFlightState::Landed;
  Input codeInput_;
  float rotor_ = 0.0f;
  float altitude_ = 0.0f;
  float groundY_ = 0.0f;
  std::vector<RaycastHit> groundHits_;  // the ground probe's, kept between steps
  bool groundFound_ = false;
  float holdY_ = 0.0f;
  bool holding_ = false;   // lift was let go: hold holdY_
  float yawRate_ = 0.0f;   // degrees per second
  bool wasKinematic_ = true;
  bool wantsLift_ = false;
  // Where the body was at the last step, to notice placements from outside.
  Vector3G lastStepPosition_;
  bool lastStepKnown_ = false;
  // Horizontal push this step in the heading frame (x right, z forward), for the lean.
  Vector3G push_;
  float pitch_ = 0.0f, roll_ = 0.0f;
  float mainAngle_ = 0.0f, tailAngle_ = 0.0f;
  QuaternionG mainRest_, tailRest_;
  bool restKnown_ = false;
};

}  // namespace engine

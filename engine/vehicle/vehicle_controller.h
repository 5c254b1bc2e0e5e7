#pragma once
// The truck: a btRaycastVehicle on the Rigidbody of the same object. Each
// physics step (before the world steps) it reads its input, turns the steered
// wheels, shares engine, brake and reverse force over the wheels, casts the
// wheel rays and applies the suspension and tyre forces to the body. Wheel
// visuals follow each frame.
//
//   GameObject* truck = ...;                  // a body with wheels (the game builds its trucks)
//   auto* drive = truck->GetComponent<VehicleController>();
//   drive->inputFromActions = false;          // the autopilot drives
//   drive->SetInput(-0.3f, 1.0f, 0.0f);       // a little left, full throttle
//   drive->Teleport(start, QuaternionG::Euler(0, 90, 0));
//
// Input. With `inputFromActions` (the default) the named actions are read:
// steer -1 (left) .. 1 (right), throttle 0..1, brake 0..1, reverse 0..1.
// Otherwise the values of SetInput are used. Pedals:
// - throttle drives forward; while rolling backwards it brakes first;
// - brake brakes while rolling forward; at a standstill or rolling
//   backwards it reverses (so holding brake stops, then backs up);
// - the reverse action (or a negative throttle from SetInput) reverses,
//   braking first when rolling forward;
// - no pedal: a light coasting brake (rolling resistance).
// Engine force fades out over the last 8 % before topSpeed (reverseTopSpeed
// backwards); steering lock shrinks towards highSpeedSteer at top speed and
// the wheels turn at most steerSpeed degrees per second.
//
// Readings (live, from the body's velocity): speedKmh() is the absolute
// speed in km/h; forwardSpeed() the signed speed along the truck's forward
// axis in m/s; direction() +1 forward, -1 backwards, 0 below
// standstillSpeed. While the body is kinematic all three read as still.
//
// Life: while the Rigidbody is kinematic (frozen for a start panel or a
// cut-scene) input is ignored and no force is applied; the wheel rays still
// run so the wheels sit on the ground, and releasing it starts from rest.
// Hidden and shown, the vehicle is rebuilt on the new body at the next step.
// Under a moving parent a kinematic truck simply follows it.
//
// The active behaviour preset (VehicleBehavior) scales grip, power, braking,
// steering, suspension and top speed, read afresh every step.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/raycast_hit.h"
#include "engine/vehicle/vehicle_defaults.h"
#include "engine/vehicle/vehicle_wheel.h"
#include "math/quaterniong.h"
#include "math/vector3g.h"

class btRaycastVehicle;
class btRigidBody;

namespace engine {

class Rigidbody;
class WheelRaycaster;

class VehicleController : public Component {
  ENGINE_COMPONENT(VehicleController)
public:
  VehicleController();
  ~VehicleController() override;

  // ---- editor fields ----
  std::vector<VehicleWheel> wheels;  // four by default: FL, FR (steer), RL, RR (drive)
  float maxSteerAngle = vehicle_defaults::kMaxSteerAngle;  // degrees
  float steerSpeed = vehicle_defaults::kSteerSpeed;        // degrees per second
  float highSpeedSteer = vehicle_defaults::kHighSpeedSteer;
  float engineForce = vehicle_defaults::kEngineForce;      // N over the driven wheels
  float brakeForce = vehicle_defaults::kBrakeForce;        // N over all wheels
  float reverseForce = vehicle_defaults::kReverseForce;    // N
  float coastBrakeForce = vehicle_defaults::kCoastBrakeForce;
  float topSpeed = vehicle_defaults::kTopSpeed;                // km/h
  float reverseTopSpeed = vehicle_defaults::kReverseTopSpeed;  // km/h
  float standstillSpeed = vehicle_defaults::kStandstillSpeed;  // km/h
  uint32_t groundMask = kDefaultRaycastLayers;  // what the wheel rays stand on

  bool inputFromActions = true;
  std::string steerAction = "Steer";
  std::string throttleAction = "Throttle";
  std::string brakeAction = "Brake";
  std::string reverseAction = "Reverse";  // empty: reversing by brake only

  // ---- input from code (used while inputFromActions is false) ----
  // steer -1..1 (left..right), throttle -1..1 (below 0 reverses), brake 0..1.
  void SetInput(float steer, float throttle, float brake);
  // A driving aid's steer (-1..1, + right), added to the driver's at every
  // step until set again (the career's kerb assist sets it); cleared when the
  // truck is hidden.
  void SetSteerAssist(float steer);
  float steerAssist() const { return assist_; }
  // The driver's own steer at the last step, before any aid.
  float driverSteer() const { return driverSteer_; }
  // The input in effect at the last step, whichever its source.
  float steerInput() const { return steerIn_; }
  float throttleInput() const { return throttleIn_; }
  float brakeInput() const { return brakeIn_; }

  // ---- readings ----
  float speedKmh() const;
  float forwardSpeed() const;
  int direction() const;
  // A wheel touched the ground at the last step.
  bool isGrounded() const { return wheelsOnGround_ > 0; }
  int wheelsOnGround() const { return wheelsOnGround_; }
  // The brakes were applied at the last step (not counting the coast brake).
  bool isBraking() const { return braking_; }
  // Degrees at the steered wheels now, + to the right.
  float steerAngle() const { return steerAngle_; }
  // Compressed length of a wheel's spring at the last step (rest length when
  // in the air); -1 for an index out of range.
  float suspensionLength(int wheel) const;
  bool wheelInContact(int wheel) const;
  Rigidbody* body() const;

  // Places the truck (its object's world pose) and stops it dead: linear and
  // angular velocity zero, springs at rest, steering straight. Works frozen or
  // not, shown or hidden.
  void Teleport(const Vector3G& position, const QuaternionG& rotation);

  void OnEnable() override;
  void OnDisable() override;
  void OnFixedStep() override;
  void OnUpdate() override;

  // Four wheels for a body of this track (wheel centre to centre across),
  // wheelbase and hub height at rest length (the default stands the loaded
  // truck's origin on the ground); rear drive, front steer.
  static std::vector<VehicleWheel> DefaultWheels(float track = 1.7f, float wheelbase = 3.0f,
                                                 float hubHeight = vehicle_defaults::kWheelRadius -
                                                                   vehicle_defaults::kSag,
                                                 float frontOffset = 0.0f);

private:
  void Rebuild(btRigidBody* chassis);
  void Drop();
  void SyncWheels(const Rigidbody& rb);
  void ReadInput();
  void Drive(const Rigidbody& rb, float dt);
  void UpdateWheelVisuals();
  void CountContacts();

  Ref<Rigidbody> body_;
  std::unique_ptr<WheelRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  btRigidBody* chassis_ = nullptr;  // the body vehicle_ was built on

  float codeSteer_ = 0.0f, codeThrottle_ = 0.0f, codeBrake_ = 0.0f;
  float assist_ = 0.0f, driverSteer_ = 0.0f;
  float steerIn_ = 0.0f, throttleIn_ = 0.0f, brakeIn_ = 0.0f, reverseIn_ = 0.0f;
  float steerAngle_ = 0.0f;
  int wheelsOnGround_ = 0;
  bool braking_ = false;
  bool missingBodyLogged_ = false;
};

}  // namespace engine

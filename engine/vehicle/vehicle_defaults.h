#pragma once
// Every tunable of the truck package with its default, in one place. The
// components start from these; scene files and the game's truck builder override them.
//
// Units: metres, seconds, kilograms, newtons; speeds in km/h where the name
// says so; angles in degrees. The forces suit a Rigidbody of about
// kDefaultMass; they are forces, so a heavier body with the same numbers is
// slower.

namespace engine::vehicle_defaults {

inline constexpr float kDefaultMass = 1500.0f;

// ---- wheels (per wheel) ----
inline constexpr float kWheelRadius = 0.45f;
// Spring length at rest (no load); the ray reaches rest length + radius.
inline constexpr float kSuspensionRestLength = 0.35f;
// Bullet's units: acceleration per metre of compression per wheel, so
// independent of mass. 4 wheels at 30 sag by g / 120 = 8 cm.
inline constexpr float kSuspensionStiffness = 30.0f;
// What the springs give under the truck's own weight at that stiffness.
inline constexpr float kSag = 0.08f;
// Per wheel, per unit of mass: about critical for 4 wheels at the stiffness
// above is 2 * sqrt(4 * 30) / 4 = 5.5.
inline constexpr float kDampingCompression = 4.4f;
inline constexpr float kDampingRelaxation = 3.0f;
// Tyre grip: the largest tyre force as a multiple of the wheel's load.
inline constexpr float kFrictionSlip = 2.2f;
// How much of the side force's roll torque reaches the body (0 none, 1
// all): low keeps a tall truck upright in turns.
inline constexpr float kRollInfluence = 0.08f;
// Suspension force cap per wheel, as a multiple of the whole body's weight,
// so a truck dropped into the ground is pushed out, not launched.
inline constexpr float kMaxSuspensionForceWeights = 2.0f;

// ---- driving ----
inline constexpr float kMaxSteerAngle = 32.0f;     // degrees at the front wheels
inline constexpr float kSteerSpeed = 140.0f;       // degrees per second the wheels turn
// Steering lock left at top speed, as a fraction of maxSteerAngle.
inline constexpr float kHighSpeedSteer = 0.35f;
inline constexpr float kEngineForce = 6000.0f;     // N, shared by the driven wheels
inline constexpr float kBrakeForce = 11000.0f;     // N, shared by all wheels
inline constexpr float kReverseForce = 4000.0f;    // N
inline constexpr float kTopSpeed = 95.0f;          // km/h forward
inline constexpr float kReverseTopSpeed = 22.0f;   // km/h backwards
// With no pedal pressed: rolling resistance and engine braking.
inline constexpr float kCoastBrakeForce = 900.0f;  // N
// Below this (km/h) the truck counts as standing: direction() is 0, and the
// brake pedal turns into reverse.
inline constexpr float kStandstillSpeed = 1.5f;

// ---- follow camera ----
inline constexpr float kCameraDistance = 8.0f;
inline constexpr float kCameraHeight = 3.2f;
inline constexpr float kCameraHeightOffset = 1.6f;  // look point above the target's origin
inline constexpr float kCameraSmoothing = 8.0f;     // 1/s, position
inline constexpr float kCameraRotationSmoothing = 4.0f;  // 1/s, heading
inline constexpr float kReverseViewSpeed = 6.0f;    // km/h backwards that swings the view round
inline constexpr float kSnapDistance = 30.0f;       // a jump farther than this is not smoothed
inline constexpr float kCameraMinDistance = 1.5f;   // closest a pull-in brings it
inline constexpr float kCameraClearance = 0.3f;     // kept between the camera and a wall
inline constexpr float kCameraProbeRadius = 0.35f;  // the ball round the camera the wall cast keeps clear
inline constexpr float kCameraPullInRise = 2.2f;    // metres it rises when pulled all the way in

// ---- reverse beep ----
inline constexpr float kReverseBeepSpeed = 2.0f;     // km/h, strictly faster beeps
inline constexpr float kReverseBeepInterval = 1.0f;  // s of scaled game time
inline constexpr const char* kReverseBeepClip = "reverse_beep";

}  // namespace engine::vehicle_defaults

#pragma once
// The on-foot player: walks and runs on the ground relative to the camera's
// heading, turns to face where it goes (or where the camera looks), falls
// with its own gravity and may jump.
//
// Put it on an object with a Rigidbody and a CapsuleCollider along y (the
// object's origin at the feet; the game builds such people). It
// locks the body's rotations and takes over its gravity while enabled. The
// motion happens in physics steps by setting the body's velocity, so walls
// and other bodies stop it as they should.
//
// Freezing and placing, as the mission code does it:
//   - a kinematic body (frozen) is never moved by this controller: no drift,
//     and a kinematic child of a moving object (the ladder's basket) rides
//     with it exactly. With `rotateWithCamera` it still turns on the spot to
//     face the camera's heading, which is how the fire-fighter aims.
//   - Teleport places it and stops it dead.
//   - hidden and shown again it starts from rest.
//
// Input: the actions named below while `inputEnabled`, plus whatever code
// set with SetMove (the autopilot); the larger push wins. Move x is right,
// y is forward, both -1..1 in the camera's frame. A push below `runThreshold`
// walks, beyond it runs (keys give a full push, so they run), or hold the
// optional `runAction`.
//
// The camera: `cameraObject`, else the main camera, else the world's axes.
// When that object has an OrbitCamera its yaw is the heading; otherwise its
// forward direction flattened onto the ground.

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/raycast_hit.h"
#include "math/quaterniong.h"
#include "math/vector3g.h"

namespace engine {

class CapsuleCollider;
class GameObject;
class Rigidbody;

class ThirdPersonController : public Component {
  ENGINE_COMPONENT(ThirdPersonController)
public:
  // ---- input ----
  bool inputEnabled = true;
  std::string moveXAction = "MoveX";
  std::string moveYAction = "MoveY";
  std::string jumpAction = "Jump";
  std::string runAction;       // optional: held means run at any push
  float deadZone = 0.1f;       // pushes below this are no push
  float runThreshold = 0.75f;  // pushes from here on run

  // ---- camera ----
  Ref<GameObject> cameraObject;  // whose heading moves are relative to
  bool rotateWithCamera = false; // face the camera's heading, not the motion

  // ---- motion (metres, seconds, degrees) ----
  float walkSpeed = 1.8f;
  float runSpeed = 4.6f;
  float acceleration = 30.0f;  // m/s² towards the wanted ground speed
  float airControl = 0.25f;    // share of the acceleration while airborne
  float turnSpeed = 720.0f;    // degrees per second
  float gravity = 20.0f;       // m/s², own gravity (the body's is off)
  float maxFallSpeed = 40.0f;

  // ---- jumping ----
  bool canJump = true;
  float jumpHeight = 0.9f;

  // ---- ground check: rays down from the bottom of the capsule ----
  float groundCheckDistance = 0.15f;  // below the capsule's bottom
  float maxSlope = 50.0f;             // steeper ground is not ground
  uint32_t groundLayers = kDefaultRaycastLayers;

  // ---- code input ----
  // Kept until changed; x right, y forward, -1..1.
  void SetMove(float x, float y);
  void ClearMove() { SetMove(0, 0); }
  // A jump at the next physics step, if standing then.
  void Jump() { jumpRequested_ = true; }

  // Places the character there facing the rotation's heading (kept upright)
  // and stops it: velocities zero, no pending jump.
  void Teleport(const Vector3G& position, const QuaternionG& rotation);

  // ---- state ----
  // Ground speed from its own walking, m/s (0 while frozen).
  float speed() const { return speed_; }
  bool isGrounded() const { return grounded_; }
  bool isMoving() const { return speed_ > kMovingSpeed; }
  // Degrees about up, 0 = +z, 90 = +x, in (-180, 180].
  float heading() const { return yaw_; }
  // The camera heading the last step used.
  float cameraHeading() const { return cameraYaw_; }
  // The push in use (after the dead zone), camera frame.
  float moveX() const { return moveX_; }
  float moveY() const { return moveY_; }
  Vector3G groundNormal() const { return groundNormal_; }
  Rigidbody* body() const { return body_.get(); }
  bool isKinematic() const;

  static constexpr float kMovingSpeed = 0.15f;

  void OnEnable() override;
  void OnDisable() override;
  void OnFixedStep() override;
  void OnUpdate() override;

private:
  void ResolveParts();
  void ReadInput();
  float CameraYaw() const;
  void CheckGround();
  void Face(float targetYaw, float dt);

  Ref<Rigidbody> body_;
  Ref<CapsuleCollider> capsule_;
  float codeX_ = 0.0f, codeY_ = 0.0f;
  float moveX_ = 0.0f, moveY_ = 0.0f;
  bool runHeld_ = false;
  bool jumpRequested_ = false;
  bool grounded_ = false;
  Vector3G groundNormal_{0, 1, 0};
  float speed_ = 0.0f;
  float yaw_ = 0.0f;
  float cameraYaw_ = 0.0f;
  bool bodyGravity_ = true;   // the body's own gravity flag before we took over
  bool tookGravity_ = false;
  bool warnedNoBody_ = false;
};

}  // namespace engine

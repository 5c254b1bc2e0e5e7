#pragma once
// FollowPlayer: the endless mode's chase camera. It stands behind and above
// the player car and looks at a point ahead of it; sideways it follows 80 %
// of the car's offset from the road's centre line, its height follows the
// car's through a critically damped smoother (SmoothDamp), and the aim
// point trails the car by 0.05 x its speed. A shake raises a strength that
// pulls the camera itself back by the same share of the speed. Offsets can
// be eased to other views (the death view, a flight, the optional nitro,
// final and slideshow views); once the car has died the camera tells the
// level to leave the run.
//
// It is a state machine's behaviour: the camera object's FiniteStateMachine
// sends "OnFollowCharaEnter" / "OnFollowCharaExec" / "OnFollowCharaExit" for
// its follow state (best stepped after all updates, once the car has moved);
// "OnDeadCamera" and "OnResetPivot" suit other states. Whatever the machine's
// step, the follow update takes the physics step length as its dt, so it
// slows down with slow motion.
//
// Camera sets: set 0 is the old camera (oldFov, oldCam...Offset), sets 1..3
// are cameraFovs / cameraSourceOffsets / cameraTargetOffsets; set 3 is in
// use unless the scene says otherwise.

#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/message_args.h"
#include "math/vector3g.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine
class PlayerDynamics;

class FollowPlayer : public engine::Component {
  ENGINE_COMPONENT(FollowPlayer)
public:
  using ShakeData = ::ShakeData;

  // Seconds after the death view starts before "GoToOffgame" is broadcast.
  static constexpr float kDeadViewSeconds = 3.6f;
  static constexpr float kHeightMaxRate = 50.0f;
  static constexpr float kNoiseMaxRate = 300.0f;

  // ---- editor data ----
  engine::Ref<engine::GameObject> player;
  Vector3G sourceOffset{0.0f, 12.0f, -4.0f};
  Vector3G targetOffset{0.0f, 0.9f, 5.3f};
  float heightSmoothing = 4.0f;
  Vector3G finalSourceOffset{-5.5f, 5.0f, -4.0f};
  Vector3G finalTargetOffset{-4.5f, 1.7f, 0.0f};
  Vector3G testNitroSourceOffset{0.0f, 6.0f, -2.0f};
  Vector3G testNitroTargetOffset{0.0f, 2.6f, 2.5f};
  Vector3G slideshowSourceOffset{4.0f, 5.0f, -2.0f};
  Vector3G slideshowTargetOffset{0.0f, 0.0f, 2.5f};
  bool slideshowActive = false;
  bool nitroCameraActive = false;
  bool finalCameraActive = false;
  float slideshowEnterTime = 6.0f;
  float slideshowExitTime = 3.0f;
  float nitroCameraEnterTime = 1.5f;
  float nitroCameraExitTime = 1.5f;
  float finalCameraEnterTime = 3.0f;
  float finalCameraExitTime = 1.8f;
  float oldFov = 70.0f;
  Vector3G oldCamSourceOffset{0.0f, 8.5f, -4.5f};
  Vector3G oldCamTargetOffset{0.0f, 0.9f, 5.3f};
  int cameraIndex = 3;
  std::array<float, 3> cameraFovs{55.0f, 60.0f, 70.0f};
  std::array<Vector3G, 3> cameraSourceOffsets{
      Vector3G(0.0f, 0.8f, -1.5f), Vector3G(0.0f, 1.5f, -2.5f), Vector3G(0.0f, 2.0f, -2.0f)};
  std::array<Vector3G, 3> cameraTargetOffsets{
      Vector3G(0.0f, 2.2f, 2.5f), Vector3G(0.0f, 1.35f, 3.36f), Vector3G(0.0f, 1.0f, 10.0f)};
  Vector3G testNewNitroSourceOffset{0.0f, 5.8f, -4.0f};
  Vector3G testNewNitroTargetOffset{0.0f, 2.1f, 2.5f};
  Vector3G testNewFinalSourceOffset{-6.5f, 5.0f, -5.5f};
  Vector3G testNewFinalTargetOffset{-4.5f, 1.7f, 0.0f};

  // ---- state ----
  float currHeightSmoothing = 4.0f;
  engine::Ref<PlayerDynamics> kinematics;
  engine::Ref<engine::GameObject> playerRoot;
  float lastPivotHeight = 0.0f;
  Vector3G offset;
  Vector3G prevPlayerPivot;
  float heightVelocity = 0.0f;
  Vector3G defaultSourceOffset;
  Vector3G defaultTargetOffset;
  bool interpolating = false;
  bool firstFrame = true;
  float noiseStrength = 0.0f;
  float noiseStrengthVel = 0.0f;
  bool shakeCameraActive = false;
  float shakeStartTime = 0.0f;
  ShakeData currentShakeData;
  Vector3G lastSourceOffset;
  Vector3G lastTargetOffset;
  float smoothTime = 0.1f;
  bool actionTaken = false;
  float deadTime = -1.0f;
  float startEaseTime = 0.0f;
  float easeTimeDuration = 1.0f;
  Vector3G goalSourceOffset;
  Vector3G goalTargetOffset;
  engine::Ref<engine::Camera> mainCamera;
  bool defaultPosition = true;

  // Field of view of the active set, degrees.
  float CurrentFov() const;

  // ---- state-machine messages ----
  void OnFollowCharaEnter(float time);
  void OnFollowCharaExec(float time);
  void OnFollowCharaExit(float /*time*/) {}

  // ---- operations and messages ----
  void NoFirstFrame() { firstFrame = false; }
  void StartShakeCamera(const ShakeData& data);
  void StopShakeCamera();
  void OnPlayerFly(float posChange, float shakeDelay);
  void OnDeadCamera();
  void OnResetPivot();
  void OnReset();
  void OnResetCameraEvent();
  void RestoreDefaultCamera(float duration);
  void StartEasing(const Vector3G& goalSource, const Vector3G& goalTarget, float duration);
  void OnChangePlayerCar();
  void OnNitroCameraEvent(bool active);
  void OnFinalCameraEvent();
  void OnSlideshowEvent();
  // Applies the active camera set; "Old camera on" or "camera N on".
  std::string ChangeCamera();

  void OnFirstFrame() override;

private:
  void Prepare();
  void FindCar();
  Vector3G Ease(const Vector3G& from, const Vector3G& goal, float elapsed) const;
  void ShakeStep(float dt);
  void NoiseFadeStep(float dt);
  float Now() const;
  float LateralBase(const Vector3G& carPosition) const;

  bool prepared_ = false;
  // After a shake the noise falls linearly to none over kNoiseFadeSeconds,
  // stepped with the camera (a tween would be made at every shake's end).
  static constexpr float kNoiseFadeSeconds = 1.0f;
  float noiseFadeFrom_ = 0.0f;
  float noiseFadeLeft_ = 0.0f;
};

#pragma once
// The truck's chase camera, on the camera object, and the reverse beep.
//
// Placement, each frame after the updates (scaled time, so it holds still
// on a paused game):
//   heading  the target's forward flattened onto the ground; in the reverse
//            view the opposite way. The camera's own heading follows it
//            exponentially: each frame it closes 1 - exp(-rotationSmoothing
//            * dt) of the angle left (shortest way round).
//   goal     target position + up * height - heading * distance.
//   position closes 1 - exp(-smoothing * dt) of the way to the goal each
//            frame (exponential smoothing: frame-rate independent, no
//            overshoot; at a steady speed v it trails by v / smoothing
//            metres). smoothing <= 0 sits on the goal. A goal farther than
//            snapDistance away (a teleport, a respawn) is taken at once.
//   look     at target position + up * heightOffset (not smoothed).
//   walls    with avoidObstacles, a cast from the look point to the goal
//            (CameraProbe: five rays standing for a ball round the camera;
//            the target's own colliders and triggers skipped; obstacleMask
//            includes the camera blockers, trees and posts) pulls the camera
//            in front of whatever it meets, at once; it eases back out with
//            the position smoothing.
//
// Reverse view (autoReverseView): when the target goes backwards faster than
// reverseViewSpeed km/h the camera swings round to the front and looks back
// over the truck's nose along the way it is going; it swings back as soon as
// the truck rolls forwards (direction +1). Standing still keeps the view.
//
// Reverse beep (reverseBeep): while the target's VehicleController reports
// direction -1 at more than reverseBeepSpeed km/h, scaled frame time adds up;
// when it exceeds reverseBeepInterval (1 s) `onReverseBeep` runs and the
// count starts again from 0, so a long reverse beeps about once a second. Not
// reversing resets the count; at time scale 0 it never grows. The default
// action plays "reverse_beep" once through an AudioSource on the camera
// object (added on first use).

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/raycast_hit.h"
#include "engine/vehicle/vehicle_defaults.h"
#include "math/vector3g.h"

namespace engine {

class GameObject;
class VehicleController;

class VehicleFollowCamera : public Component {
  ENGINE_COMPONENT(VehicleFollowCamera)
public:
  Ref<GameObject> target;
  float distance = vehicle_defaults::kCameraDistance;
  float height = vehicle_defaults::kCameraHeight;
  float heightOffset = vehicle_defaults::kCameraHeightOffset;
  float smoothing = vehicle_defaults::kCameraSmoothing;                  // 1/s
  float rotationSmoothing = vehicle_defaults::kCameraRotationSmoothing;  // 1/s
  float snapDistance = vehicle_defaults::kSnapDistance;

  bool autoReverseView = true;
  float reverseViewSpeed = vehicle_defaults::kReverseViewSpeed;  // km/h

  bool avoidObstacles = true;
  uint32_t obstacleMask = kCameraRaycastLayers;
  float minDistance = vehicle_defaults::kCameraMinDistance;

  bool reverseBeep = true;
  float reverseBeepSpeed = vehicle_defaults::kReverseBeepSpeed;        // km/h
  float reverseBeepInterval = vehicle_defaults::kReverseBeepInterval;  // s, scaled

  // Set by the game; when empty the default plays "reverse_beep".
  std::function<void()> onReverseBeep;

  bool inReverseView() const { return reverseView_; }
  // Seconds of the current reverse counted towards the next beep.
  float beepTimer() const { return beepTimer_; }
  // Jumps to the goal now (after a teleport or a target change).
  void SnapToTarget();

  void OnEnable() override;
  void OnLateUpdate() override;

private:
  void UpdateReverse(const VehicleController* vehicle, float dt);
  void UpdateBeep(const VehicleController* vehicle, float dt);
  void Place(float dt, bool snap);
  float ClearDistance(const Vector3G& look, const Vector3G& goal, const GameObject* targetObject) const;
  void PlayDefaultBeep();

  float yaw_ = 0.0f;        // degrees, the camera's heading
  Vector3G free_;           // the smoothed position before walls pull it in
  float pullIn_ = 0.0f;     // metres walls take off the look-to-camera line now
  mutable std::vector<RaycastHit> hits_;  // the wall cast's, kept between frames
  bool placed_ = false;     // yaw_/position valid
  bool reverseView_ = false;
  float beepTimer_ = 0.0f;
  Ref<GameObject> lastTarget_;
};

}  // namespace engine

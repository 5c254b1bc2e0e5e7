#pragma once
// The on-foot camera: orbits a target at a distance, turned by the look pad
// or mouse drag, optionally over the shoulder, pulled in when something
// stands between it and the target.
//
// Put it on the camera's object and set `target`. Angles are plain floats
// in degrees, presented in (-180, 180]: `mouseX` is the yaw (0 looks along
// +z, 90 along +x), `mouseY` the pitch (positive: from above, looking down).
// The game may write them at any time (start angles); they are wrapped and
// limited each frame, so a yaw written as 340 reads -20 afterwards.
//
// Each OnLateUpdate (after the character moved):
//   1. input: yaw += CameraX * sensitivityX, pitch -= CameraY * sensitivityY
//      (the actions read a drag in units of 10 px per frame, so no time
//      step is applied); none while the game is paused; see `dragOnly`;
//   2. limits: pitch within [yMinLimit, yMaxLimit]; with `limitX` the yaw
//      within the arc from xMinLimit to xMaxLimit (limits may straddle 0:
//      -60..40, or 300..40 for the same thing);
//   3. the shown angles ease towards mouseX/mouseY (`rotationSmoothing`, 1/s;
//      0 follows at once), staying inside the limits on the way; angles the
//      game wrote since the last frame are shown at once;
//   4. the pivot is `targetHeight` above the target; the camera sits
//      `defaultDistance` behind it (kept within min/maxDistance) and
//      `rightOffset` to its right, looking along its own forward;
//   5. with `collision`, a cast from the pivot to that spot (CameraProbe:
//      five rays standing for a ball of `collisionRadius` round the camera)
//      pulls the camera in front of the first thing it meets (the target's
//      and the camera's own colliders don't count; `collisionLayers`
//      includes the camera blockers, trees and posts), at once; it eases
//      back out at `distanceRecovery`.
//
// It jumps into place on its first frame and on Snap().

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/raycast_hit.h"
#include "math/quaterniong.h"
#include "math/vector3g.h"

namespace engine {

class GameObject;

class OrbitCamera : public Component {
  ENGINE_COMPONENT(OrbitCamera)
public:
  Ref<GameObject> target;

  // ---- angles (degrees) ----
  float mouseX = 0.0f;   // yaw
  float mouseY = 15.0f;  // pitch
  float yMinLimit = -20.0f;
  float yMaxLimit = 70.0f;
  bool limitX = false;
  float xMinLimit = -90.0f;
  float xMaxLimit = 90.0f;

  // ---- placement (metres) ----
  float targetHeight = 1.55f;   // pivot above the target's origin
  float rightOffset = 0.0f;     // shoulder offset to the right
  float defaultDistance = 5.0f;
  float minDistance = 1.0f;
  float maxDistance = 15.0f;
  float zoomSpeed = 1.0f;       // metres per unit of zoomAction
  std::string zoomAction;       // optional: + comes closer

  // ---- collision ----
  bool collision = true;
  float collisionMargin = 0.25f;     // kept between the camera and what it meets
  float collisionRadius = 0.3f;      // the ball round the camera kept clear
  float minPulledDistance = 0.3f;    // never closer to the pivot than this
  uint32_t collisionLayers = kCameraRaycastLayers;

  // ---- smoothing (1/s; 0: none) ----
  float rotationSmoothing = 18.0f;
  float followSmoothing = 0.0f;
  float distanceRecovery = 5.0f;

  // ---- input ----
  bool inputEnabled = true;
  std::string cameraXAction = "CameraX";
  std::string cameraYAction = "CameraY";
  float sensitivityX = 4.0f;  // degrees per action unit (10 px of drag)
  float sensitivityY = 2.5f;
  bool invertY = false;
  // The look actions also carry plain mouse movement ("Mouse X"/"Mouse Y"
  // in the bindings); with this on, that part counts only while a mouse
  // button or a finger is down, so reaching for an on-screen button with the
  // mouse does not swing the view. Sticks and on-screen look pads always count.
  bool dragOnly = true;

  // Sets both angles (limited) and jumps there.
  void SetAngles(float yaw, float pitch);
  // Adds to the distance within its limits (+ closer).
  void Zoom(float metres);
  // Puts the camera in place now: angles and distance without easing.
  void Snap();
  // Places the camera for the current state; called by OnLateUpdate.
  void Apply(float dt);

  // ---- state ----
  // The shown yaw and pitch (what the view uses this frame).
  float heading() const { return yaw_; }
  float pitch() const { return pitch_; }
  // From the pivot to the camera now (after any pull-in).
  float currentDistance() const;
  bool pulledIn() const { return pull_ < 0.999f; }
  Vector3G pivot() const { return pivot_; }
  // Where the camera would be with nothing in the way.
  Vector3G UnblockedPosition() const;

  void OnEnable() override;
  void OnLateUpdate() override;

private:
  void ReadInput();
  // The action's value, without plain pointer movement when dragOnly says so.
  float LookValue(const std::string& action, const char* pointerAxis) const;
  void LimitAngles();
  float DesiredDistance() const;
  Vector3G TargetPivot() const;
  // Largest share (0..1) of the pivot-to-camera offset that is free.
  float FreeShare(const Vector3G& from, const Vector3G& offset) const;

  float yaw_ = 0.0f;
  float pitch_ = 15.0f;
  float pull_ = 1.0f;  // share of the full offset in use
  mutable std::vector<RaycastHit> hits_;  // the wall cast's, kept between frames
  Vector3G pivot_;
  bool placed_ = false;
  // mouseX/mouseY as this component left them, to tell the game's writes
  // from the player's input.
  float shownMouseX_ = 0.0f;
  float shownMouseY_ = 15.0f;
};

}  // namespace engine

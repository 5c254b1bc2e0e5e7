#pragma once
// The helicopter's follow camera: behind and above the target along its
// heading, easing after it, and looking a little ahead of where it goes.
//
// Put it on the camera's object and set `target` (the helicopter). It moves
// in OnLateUpdate, after the flight has moved the helicopter, on game time:
// a paused game holds the view still. It jumps into place at its first frame
// and whenever the target moves further than `snapDistance` in one frame (a
// teleport), or on Snap().

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "math/vector3g.h"

namespace engine {

class GameObject;

class HeliFollowCamera : public Component {
  ENGINE_COMPONENT(HeliFollowCamera)
public:
  Ref<GameObject> target;
  float distance = 13.0f;       // behind the target, metres
  float height = 5.5f;          // above it
  float lookAhead = 14.0f;      // the look point runs this far ahead along the heading
  float lookHeight = 2.5f;      // and this far above the target
  float velocityLead = 0.35f;   // seconds of the target's velocity added to the look point
  float followSpeed = 3.0f;     // 1/s: how fast the position closes in
  float headingSpeed = 2.5f;    // 1/s: how fast it swings round behind a turn
  float lookSpeed = 6.0f;       // 1/s: how fast the look point follows
  float snapDistance = 60.0f;

  // Puts the camera in place at once.
  void Snap();

  void OnEnable() override;
  void OnLateUpdate() override;

private:
  Vector3G TargetVelocity(float dt) const;
  Vector3G DesiredPosition(const Vector3G& heading) const;
  Vector3G DesiredLook(const Vector3G& heading, const Vector3G& velocity) const;

  bool placed_ = false;
  Vector3G heading_{0, 0, 1};
  Vector3G look_;
  Vector3G lastTarget_;
};

}  // namespace engine

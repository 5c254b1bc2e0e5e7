#pragma once
// The engine demo: a box car on the physics service driven through the
// action layer (keys, gamepad or the on-screen buttons), 200 lit boxes to
// push about, a trigger zone that changes a widget's text, a reset button
// and a looping 3D engine sound. Not game content: it shows the services.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "math/quaterniong.h"
#include "math/vector3g.h"

namespace engine {
class Rigidbody;
class AudioSource;
class Text;
}  // namespace engine

class DemoCar : public engine::Component {
  ENGINE_COMPONENT(DemoCar)
public:
  float enginePower = 9000.0f;  // newtons at full throttle
  float brakePower = 14000.0f;
  float turnRate = 80.0f;       // degrees per second at full lock
  float grip = 6.0f;            // how fast sideways slip dies away, per second
  float topSpeed = 22.0f;       // metres per second
  engine::Ref<engine::Text> speedText;

  void OnCreate() override;
  void OnFixedStep() override;
  void OnUpdate() override;
  // Back to the start, standing still (the HUD's reset button).
  void ResetCar();
  float speed() const;

private:
  engine::Ref<engine::Rigidbody> body_;
  engine::Ref<engine::AudioSource> hum_;
  Vector3G startPosition_;
  QuaternionG startRotation_;
};

// Scatters coloured boxes with bodies over an area, in a seeded layout.
class DemoBoxField : public engine::Component {
  ENGINE_COMPONENT(DemoBoxField)
public:
  int count = 200;
  float areaWidth = 80.0f;
  float areaDepth = 80.0f;
  float clearRadius = 10.0f;  // keeps the car's start free
  void OnCreate() override;
};

// A trigger volume that reports the car on a text widget.
class DemoZone : public engine::Component {
  ENGINE_COMPONENT(DemoZone)
public:
  engine::Ref<engine::Text> label;
  std::string insideText = "In the zone!";
  std::string outsideText = "Drive into the yellow zone";
  int entries = 0;
  void OnEnable() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

private:
  int inside_ = 0;
};

// Follows a target from behind and above, smoothly.
class DemoFollowCamera : public engine::Component {
  ENGINE_COMPONENT(DemoFollowCamera)
public:
  engine::Ref<engine::GameObject> target;
  float distance = 11.0f;
  float height = 5.0f;
  float smoothing = 4.0f;  // per second
  void OnFirstFrame() override;
  void OnLateUpdate() override;

private:
  void Place(float blend);
};

void RegisterEngineDemoComponents();

#pragma once
// RotationAround: turns an object about a pivot point (a police light bar's
// beacons, a swinging barrier arm): round and round (Loop), or to and fro
// between two angles (ABClassic).

#include <array>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "math/vector3g.h"

namespace engine {
template <class E>
struct EnumNames;
}

class RotationAround : public engine::Component {
  ENGINE_COMPONENT(RotationAround)
public:
  enum class RotationType : int { Loop = 0, ABClassic = 1 };

  RotationType type = RotationType::Loop;
  // The pivot in the object's own frame.
  Vector3G Pivot;
  bool RotateX = true;
  bool RotateY = false;
  bool RotateZ = false;
  float speed = 45.0f;  // degrees per second
  // Swing limits (degrees): below 180 the upper, above 180 the lower one.
  std::vector<float> ABAngles;
  std::vector<float> originalABAngles;
  float initAngle = 0.0f;
  float rotationDir = 1.0f;

  // One turn of `dt` seconds about the pivot.
  void Turn(float dt);

  void OnCreate() override;
  void OnFixedStep() override;
};

template <>
struct engine::EnumNames<RotationAround::RotationType> {
  static constexpr std::array<std::pair<RotationAround::RotationType, const char*>, 2> values{{
      {RotationAround::RotationType::Loop, "Loop"},
      {RotationAround::RotationType::ABClassic, "ABClassic"},
  }};
};

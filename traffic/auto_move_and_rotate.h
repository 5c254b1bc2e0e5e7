#pragma once
// The movers: components that translate and rotate their object at constant
// rates each frame (a coin spinning on the road, a sign swinging). Each rate
// is a vector with the space it is read in (the object's own by default);
// the rotation is read in the space of the move vector. With
// `ignoreTimescale` they run on real time, so they go on in a slowed run.
//
//   AutoMoveAndRotate           also translates by `moveFromUnitsPerSecond`
//   AutoMoveAndRotatescripts    stands still while `isStop`
//   TriggerAutoMoveAndRotate    turns back when a trigger tagged "chairlift"
//                               enters it

#include <array>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "math/vector3g.h"

namespace engine {
class Collider;
template <class T, class Erased>
class FieldSet;
template <class E>
struct EnumNames;
}  // namespace engine

// Names of the spaces in data files ("Self", "World").
template <>
struct engine::EnumNames<engine::Space> {
  static constexpr std::array<std::pair<engine::Space, const char*>, 2> values{{
      {engine::Space::Self, "Self"},
      {engine::Space::World, "World"},
  }};
};

struct Vector3andSpace {
  Vector3G value;
  engine::Space space = engine::Space::Self;

  static void Declare(engine::FieldSet<Vector3andSpace, Vector3andSpace>& f);
};

// What the three movers share: the rates and the step of one frame.
class MoverBase : public engine::Component {
public:
  Vector3andSpace moveUnitsPerSecond;
  Vector3andSpace rotateDegreesPerSecond;
  bool ignoreTimescale = false;

protected:
  // Seconds since the previous frame on the mover's clock.
  float StepSeconds();
  void MoveAndRotate(float t);

  float m_LastRealTime = -1.0f;
};

class AutoMoveAndRotate : public MoverBase {
  ENGINE_COMPONENT(AutoMoveAndRotate)
public:
  Vector3andSpace moveFromUnitsPerSecond;
  void OnUpdate() override;
};

class AutoMoveAndRotatescripts : public MoverBase {
  ENGINE_COMPONENT(AutoMoveAndRotatescripts)
public:
  bool isStop = false;
  void OnUpdate() override;
};

class TriggerAutoMoveAndRotate : public MoverBase {
  ENGINE_COMPONENT(TriggerAutoMoveAndRotate)
public:
  bool ispositive = true;
  void OnUpdate() override;
  void OnTriggerEnter(engine::Collider* other) override;
};

#pragma once
// The low-poly rescue helicopter, built in code: body, cockpit glass, tail
// boom and fin, skids on struts, a main rotor and a tail rotor as spinning
// children, and the colliders the flight needs. Three colour schemes.
//
// Layout (the root sits on the ground at the bottom of the skids, +z is the
// nose):
//   root           colliders (cabin, tail boom, skids)
//   Model          all the meshes; leans with the motion (pivot at the cabin)
//   Model/MainRotor  spins about its up axis
//   Model/TailRotor  spins about its right axis
//
//   GameObject* heli = HelicopterBuilder::Create(engine, "Heli", HeliLivery::Rescue);
//   heli->GetComponent<HelicopterController>()->Teleport(pad, QuaternionG::identity);
//
// `HelicopterModel` is the same as a component, for templates: it builds the
// parts at creation ("Heli_Rescue" in data/templates).

#include <array>
#include <string>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
template <class E>
struct EnumNames;
class Engine;
class GameObject;
}  // namespace engine



enum class HeliLivery { Rescue, Patrol, Medic };

template <>
struct engine::EnumNames<HeliLivery> {
  static constexpr std::array<std::pair<HeliLivery, const char*>, 3> values{
      {{HeliLivery::Rescue, "Rescue"}, {HeliLivery::Patrol, "Patrol"}, {HeliLivery::Medic, "Medic"}}};
};

struct HeliParts {
  engine::Ref<engine::GameObject> model;
  engine::Ref<engine::GameObject> mainRotor;
  engine::Ref<engine::GameObject> tailRotor;
};

class HelicopterBuilder {
public:
  // Height of the Model pivot above the skids.
  static constexpr float kPivotHeight = 1.4f;

  // Meshes (and, with `colliders`, the three box colliders) under `root`.
  // Does nothing but find the parts when `root` already has a "Model".
  static HeliParts BuildParts(engine::GameObject* root, HeliLivery livery = HeliLivery::Rescue, bool colliders = true);
  // A whole helicopter: parts, Rigidbody and HelicopterController (which adds
  // its rotor sound). It starts landed and kinematic, like every helicopter.
  static engine::GameObject* Create(engine::Engine& engine, const std::string& name = "Helicopter",
                            HeliLivery livery = HeliLivery::Rescue, engine::GameObject* parent = nullptr);
};

class HelicopterModel : public engine::Component {
  ENGINE_COMPONENT(HelicopterModel)
public:
  HeliLivery livery = HeliLivery::Rescue;
  bool colliders = true;

  void OnCreate() override;
};


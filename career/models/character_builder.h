#pragma once
// Low-poly people built in code: a fire-fighter (red and yellow, helmet, air
// tank), passengers in several colour variants and a helicopter pilot. Each
// is boxes and cylinders in pivots so the limbs swing.
//
// Layout (the root stands on the ground at the feet, +z is the face):
//   root                 Rigidbody, CapsuleCollider, controller, Animator, rig
//   Model                every mesh; bobs with the steps
//   Model/Head           pivot at the neck
//   Model/LeftArm, Model/RightArm   pivots at the shoulders
//   Model/LeftLeg, Model/RightLeg   pivots at the hips
//   Model/RightArm/Nozzle           hose nozzle, shown in the hose pose
//
//   GameObject* p = CharacterBuilder::Create(engine, "FireFighter", PersonStyle::FireFighter);
//   p->GetComponent<ThirdPersonController>()->Teleport(spot, QuaternionG::identity);
//
// `PersonLook` does the same from a template ("Person_FireFighter",
// "Person_Passenger", "Person_Pilot" in data/templates): it builds the parts
// at creation from `style` and `colorIndex`.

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



enum class PersonStyle { FireFighter, Passenger, Pilot };

template <>
struct engine::EnumNames<PersonStyle> {
  static constexpr std::array<std::pair<PersonStyle, const char*>, 3> values{
      {{PersonStyle::FireFighter, "FireFighter"},
       {PersonStyle::Passenger, "Passenger"},
       {PersonStyle::Pilot, "Pilot"}}};
};

struct PersonParts {
  engine::Ref<engine::GameObject> model;
  engine::Ref<engine::GameObject> head;
  engine::Ref<engine::GameObject> leftArm, rightArm;
  engine::Ref<engine::GameObject> leftLeg, rightLeg;
  engine::Ref<engine::GameObject> nozzle;  // fire-fighters only
  bool complete() const { return model && head && leftArm && rightArm && leftLeg && rightLeg; }
};

struct PersonOptions {
  // Add a ThirdPersonController (player characters). Passengers walk on
  // paths and go without one.
  bool controller = true;
  float mass = 75.0f;
};

class CharacterBuilder {
public:
  static constexpr float kHeight = 1.8f;   // capsule height, feet to the top of the head
  static constexpr float kRadius = 0.3f;
  static constexpr float kHipHeight = 0.9f;
  static constexpr float kShoulderHeight = 1.45f;
  static constexpr float kNeckHeight = 1.52f;

  // How many colour variants a style has; colorIndex wraps round them.
  static int VariantCount(PersonStyle style);

  // The meshes under `root`. Only finds the parts when `root` already has a
  // "Model".
  static PersonParts BuildParts(engine::GameObject* root, PersonStyle style, int colorIndex = 0);
  static PersonParts FindParts(const engine::GameObject* root);
  // Rigidbody (rotations locked), CapsuleCollider, Animator, rig and, when
  // asked, the controller, on `root`; existing ones are kept.
  static void AddBehaviour(engine::GameObject* root, const PersonOptions& options = {});
  // A whole person: parts, PersonLook (recording the look) and behaviour.
  static engine::GameObject* Create(engine::Engine& engine, const std::string& name, PersonStyle style, int colorIndex = 0,
                            engine::GameObject* parent = nullptr, const PersonOptions& options = {});
};

class PersonLook : public engine::Component {
  ENGINE_COMPONENT(PersonLook)
public:
  PersonStyle style = PersonStyle::Passenger;
  int colorIndex = 0;

  void OnCreate() override;
};


#pragma once
// One ring of a helicopter course: a low-poly ring of tube segments with a
// trigger box filling its opening. Fly through along the ring's local z.
//
// Contact: whenever something with a body (dynamic or kinematic, the player
// or anything else) comes into the opening, the ring logs "Activate" and
// raises CheckpointActivated. A body that enters with several colliders
// counts once until all of them have left. Static scenery never activates a
// ring (the engine pairs triggers only with bodies).
//
// Looks (set by a HeliCourse, or by hand):
//   Active   the ring to fly through next: bright and glowing (orange; the
//            finish ring is a green and white chequer)
//   Waiting  a later ring: dim blue-grey, see-through (the finish ring a
//            grey chequer)
//   Hidden   not drawn (already passed); the trigger still reports contacts
// A lone ring is Active.
//
// The parts are built at creation: child "Ring" with the mesh, and a trigger
// BoxCollider on this object unless it already has a trigger collider.

#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/helicopter/heli_event.h"

namespace engine {

class BoxCollider;
class Collider;
class GameObject;
class Material;
class MeshRenderer;

enum class HeliRingLook { Active, Waiting, Hidden };

class HeliCheckpoint : public Component {
  ENGINE_COMPONENT(HeliCheckpoint)
public:
  float radius = 6.0f;        // centre of the ring to the middle of the tube
  float tube = 0.4f;          // tube radius
  int segments = 20;
  float triggerDepth = 2.5f;  // thickness of the trigger along z
  bool isFinish = false;
  Color activeColor = Color::Hex(0xFF9F1C);
  Color waitingColor = Color::Hex(0xB4C4D8, 0.65f);
  Color finishColor = Color::Hex(0x1FBF4F);
  Color finishColor2 = Color::Hex(0xFFFFFF);

  // (this ring, the collider that came in). Valid during the call only.
  HeliEvent<HeliCheckpoint&, Collider*> CheckpointActivated;

  HeliRingLook look() const { return look_; }
  void SetLook(HeliRingLook look);
  void SetFinish(bool finish);
  // Logs and raises as a contact does (`other` may be null).
  void Activate(Collider* other);
  int activationCount() const { return activations_; }
  BoxCollider* trigger() const { return trigger_.get(); }
  GameObject* ringObject() const { return ring_.get(); }

  void OnCreate() override;
  void OnDisable() override;
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerExit(Collider* other) override;

private:
  void Build();
  void ApplyLook();

  struct Inside {
    Ref<Collider> collider;
    ObjectId party;  // its body's object, or its own
  };
  std::vector<Inside> inside_;
  HeliRingLook look_ = HeliRingLook::Active;
  int activations_ = 0;
  bool built_ = false;
  Ref<GameObject> ring_;
  Ref<MeshRenderer> renderer_;
  Ref<BoxCollider> trigger_;
  std::shared_ptr<Material> materialA_, materialB_;
};

}  // namespace engine

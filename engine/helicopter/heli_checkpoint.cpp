/*
 * Builds a course ring, colours it for its look and turns trigger contacts into one activation per
 * visiting body. Build runs once from OnCreate, making the mesh child, two materials and, if
 * needed, the trigger box; SetLook and SetFinish then repaint through ApplyLook. Contacts arrive
 * in OnTriggerEnter and OnTriggerExit, which share the inside_ list, and a newcomer is passed to
 * Activate, which counts, logs and raises the event.
 */
#include "engine/helicopter/heli_checkpoint.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(HeliCheckpoint)

void HeliCheckpoint::Declare(ComponentDecl<HeliCheckpoint>& d) {
  d.Field("radius", &HeliCheckpoint::radius);
  d.Field("tube", &HeliCheckpoint::tube);
  d.Field("segments", &HeliCheckpoint::segments);
  d.Field("triggerDepth", &HeliCheckpoint::triggerDepth);
  d.Field("isFinish", &HeliCheckpoint::isFinish);
  d.Field("activeColor", &HeliCheckpoint::activeColor);
  d.Field("waitingColor", &HeliCheckpoint::waitingColor);
  d.Field("finishColor", &HeliCheckpoint::finishColor);
  d.Field("finishColor2", &HeliCheckpoint::finishColor2);
}

namespace {

constexpr float kPi = 3.14159265f;

Color Scaled(const Color& c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }
Color Grey(const Color& c, float k) {
  const float l = (0.3f * c.r + 0.59f * c.g + 0.11f * c.b) * k;
  return Color(l, l, l, 1.0f);
}

// Tube segments round the ring in the xy plane, alternating between
// sub-mesh 0 and 1 (the chequer of the finish ring).
Mesh RingMesh(float radius, float tube, int segments) {
  MeshBuilder b;
  // Each piece spans a chord, lengthened by 12% so that neighbours overlap at the joints: radius 6
  // with 20 segments gives about 1.88, stretched to 2.10.
  const float chord = 2.0f * radius * std::sin(kPi / static_cast<float>(segments));
  const Mesh piece = MeshBuilder::Cylinder(tube, chord * 1.12f, 8, true);
  for (int i = 0; i < segments; ++i) {
    const float a = (static_cast<float>(i) + 0.5f) * 2.0f * kPi / static_cast<float>(segments);
    const Vector3G at(radius * std::cos(a), radius * std::sin(a), 0);
    const Vector3G tangent(-std::sin(a), std::cos(a), 0);
    // The cylinder's axis (up) along the tangent, its forward staying z.
    const QuaternionG turn = QuaternionG::LookRotation(Vector3G(0, 0, 1), tangent);
    b.Add(piece, at, turn, Vector3G(1, 1, 1), Color::White(), i % 2);
  }
  return b.Build("heli_ring");
}

}  // namespace

void HeliCheckpoint::OnCreate() { Build(); }

void HeliCheckpoint::Build() {
  if (built_) return;
  built_ = true;
  GameObject* go = gameObject();
  const int n = std::clamp(segments, 6, 96);
  const float r = std::max(radius, 0.5f);
  // r is at least 0.5 by now, so the upper bound is 0.25 or more and stays above the lower one, as
  // std::clamp requires.
  const float t = std::clamp(tube, 0.02f, r * 0.5f);

  GameObject* ring = go->engine().CreateObject("Ring", go);
  ring->transform().SetLocalPosition(Vector3G());
  auto* renderer = ring->AddComponent<MeshRenderer>();
  renderer->SetMesh(std::make_shared<Mesh>(RingMesh(r, t, n)));
  // Each ring owns its two materials, so ApplyLook can recolour one ring without touching others.
  materialA_ = std::make_shared<Material>("Standard");
  materialB_ = std::make_shared<Material>("Standard");
  renderer->SetSharedMaterials({materialA_, materialB_});
  ring_ = ring;
  renderer_ = renderer;

  std::vector<Collider*> colliders;
  go->GetComponents<Collider>(colliders);
  for (Collider* c : colliders) {
    if (c->isTrigger()) {
      // An existing trigger is kept in place of a new box; if it is not a box, trigger_ is null.
      trigger_ = dynamic_cast<BoxCollider*>(c);
      ApplyLook();
      return;
    }
  }
  // The opening: a square with its corners on the tube's centre line, so
  // grazing the ring from outside does not count while the hole does.
  auto* box = go->AddComponent<BoxCollider>();
  const float side = 1.41421f * r;
  box->SetSize(Vector3G(side, side, std::max(triggerDepth, 0.1f)));
  box->SetIsTrigger(true);
  trigger_ = box;
  ApplyLook();
}

void HeliCheckpoint::SetLook(HeliRingLook look) {
  look_ = look;
  ApplyLook();
}

void HeliCheckpoint::SetFinish(bool finish) {
  isFinish = finish;
  ApplyLook();
}

void HeliCheckpoint::ApplyLook() {
  MeshRenderer* r = renderer_.get();
  // A look set before Build is only stored in look_; Build applies it at its end.
  if (r == nullptr || !materialA_ || !materialB_) return;
  r->SetEnabled(look_ != HeliRingLook::Hidden);
  Material& a = *materialA_;
  Material& b = *materialB_;
  const bool active = look_ == HeliRingLook::Active;
  if (isFinish) {
    // Grey weighs the channels by brightness, and the two factors keep the chequer visible: white
    // becomes 0.55.
    a.color = active ? finishColor : Grey(finishColor, 0.8f);
    b.color = active ? finishColor2 : Grey(finishColor2, 0.55f);
    a.emissionColor = active ? Scaled(finishColor, 0.45f) : Color::Black();
    b.emissionColor = active ? Scaled(finishColor2, 0.3f) : Color::Black();
  } else {
    a.color = b.color = active ? activeColor : waitingColor;
    a.emissionColor = b.emissionColor = active ? Scaled(activeColor, 0.5f) : Color::Black();
  }
  // Replaces the alpha set above, so the waiting finish ring, whose greys come with alpha 1, turns
  // see-through as well.
  const float alpha = active ? 1.0f : waitingColor.a;
  for (Material* m : {&a, &b}) {
    m->color.a = alpha;
    m->blend = alpha < 0.999f ? BlendMode::Transparent : BlendMode::Opaque;
  }
}

void HeliCheckpoint::Activate(Collider* other) {
  ++activations_;
  Log::Info("Activate");
  CheckpointActivated.Invoke(*this, other);
}

void HeliCheckpoint::OnTriggerEnter(Collider* other) {
  if (other == nullptr) return;
  Rigidbody* rb = other->attachedRigidbody();
  const ObjectId party = rb != nullptr ? rb->gameObject()->objectId() : other->gameObject()->objectId();
  // Entries of destroyed or disabled colliders go first; left in, they would make their body look
  // present and suppress its next activation.
  std::erase_if(inside_, [](const Inside& e) { return !e.collider || !e.collider->isActiveAndEnabled(); });
  const bool already = std::any_of(inside_.begin(), inside_.end(), [&](const Inside& e) { return e.party == party; });
  // Each collider gets its own entry, so a body with two stays inside until both have left. It is
  // added before Activate so that handlers run with the list up to date.
  inside_.push_back({Ref<Collider>(other), party});
  if (!already) Activate(other);
}

void HeliCheckpoint::OnTriggerExit(Collider* other) {
  std::erase_if(inside_, [&](const Inside& e) { return !e.collider || e.collider.get() == other; });
}

// With the list emptied, whoever enters after the ring is enabled again counts as new.
void HeliCheckpoint::OnDisable() { inside_.clear(); }

}  // namespace engine

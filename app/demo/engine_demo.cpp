/*
 * Drives a small test scene: a car pushed by forces from the input actions, loose boxes for it to
 * hit, a zone that changes a label while the player is inside, and a camera that trails a target.
 * The components do not call one another; they meet through the physics, the Player tag and the
 * object references declared as fields. The car handles its motion in the fixed step and its sound
 * and speed text in the frame update, and the camera moves in the late update.
 */
#include "app/demo/engine_demo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/audio_source.h"
#include "engine/base/random.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/input/input_actions.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_operations.h"
#include "math/mathg.h"

using engine::Color;
using engine::MeshBuilder;

namespace {

// Makes a new material at each call; to share one, the caller keeps the pointer, as the box field
// does with its paints.
std::shared_ptr<engine::Material> Paint(const Color& c) { return std::make_shared<engine::Material>("Standard", c); }

// A chunky low-poly car, 1.8 m wide and 4 m long, wheels on the ground at y 0.
std::shared_ptr<engine::Mesh> CarMesh() {
  // Built at the first call and then shared by every car.
  static std::shared_ptr<engine::Mesh> mesh = [] {
    MeshBuilder car;
    const Color body = Color::Hex(0xD8433B), cabin = Color::Hex(0xF4F1DE), glass = Color::Hex(0x3D5A80);
    const Color tyre = Color::Hex(0x222222), lamp = Color::Hex(0xFFE9A8);
    // The body spans y 0.35 to 0.95 and the cabin 0.925 to 1.475, so they overlap slightly and
    // leave no gap.
    car.Add(MeshBuilder::Box(Vector3G(1.8f, 0.6f, 4.0f), body), Vector3G(0, 0.65f, 0), QuaternionG::identity,
            Vector3G::one);
    car.Add(MeshBuilder::Box(Vector3G(1.6f, 0.55f, 2.0f), cabin), Vector3G(0, 1.2f, -0.3f), QuaternionG::identity,
            Vector3G::one);
    // A little wider than the cabin and reaching z 0.77 where the cabin ends at 0.7, so the glass
    // stands out from it and does not lie in the same plane.
    car.Add(MeshBuilder::Box(Vector3G(1.62f, 0.4f, 0.1f), glass), Vector3G(0, 1.22f, 0.72f), QuaternionG::identity,
            Vector3G::one);
    for (float x : {-0.92f, 0.92f}) {
      for (float z : {-1.3f, 1.3f}) {
        // The turn about z lays the cylinder's axis across the car. Its centre is one radius,
        // 0.38, above the ground, so the wheel touches y 0.
        car.Add(MeshBuilder::Cylinder(0.38f, 0.3f, 12, false, tyre), Vector3G(x, 0.38f, z),
                QuaternionG::Euler(0, 0, 90), Vector3G::one);
      }
      car.Add(MeshBuilder::Box(Vector3G(0.35f, 0.18f, 0.06f), lamp), Vector3G(x * 0.7f, 0.75f, 2.0f),
              QuaternionG::identity, Vector3G::one);
    }
    return car.BuildShared("demo car");
  }();
  return mesh;
}

}  // namespace

// ---- car ----

ENGINE_DEFINE_COMPONENT(DemoCar)
void DemoCar::Declare(engine::ComponentDecl<DemoCar>& d) {
  d.Field("enginePower", &DemoCar::enginePower);
  d.Field("brakePower", &DemoCar::brakePower);
  d.Field("turnRate", &DemoCar::turnRate);
  d.Field("grip", &DemoCar::grip);
  d.Field("topSpeed", &DemoCar::topSpeed);
  d.Field("speedText", &DemoCar::speedText);
  engine::DeclareOperation(d, "ResetCar", &DemoCar::ResetCar);
}

// The pose is noted before the car has moved, for ResetCar to return to. The look is a child
// object, so it follows the body without any code. The rigidbody and the sound may be absent;
// their users test for null.
void DemoCar::OnCreate() {
  body_ = GetComponent<engine::Rigidbody>();
  hum_ = GetComponent<engine::AudioSource>();
  startPosition_ = transform().position();
  startRotation_ = transform().rotation();
  engine::GameObject* look = gameObject()->engine().CreateObject("Body", gameObject());
  auto* r = look->AddComponent<engine::MeshRenderer>();
  r->SetMesh(CarMesh());
  r->SetSharedMaterial(Paint(Color::White()));
  look->transform().SetLocalPosition(Vector3G(0, -0.5f, 0));  // the collider's centre is 0.5 m up
}

// The length of the whole velocity, so it is never negative and also counts sliding and falling.
// Without a body it is 0.
float DemoCar::speed() const { return body_ ? body_->velocity().magnitude() : 0.0f; }

void DemoCar::OnFixedStep() {
  engine::Rigidbody* b = body_.get();
  if (b == nullptr) return;
  const float dt = engine::Time::deltaTime();
  const float throttle = std::clamp(engine::InputActions::Value("Throttle"), -1.0f, 1.0f);
  const float brake = std::clamp(engine::InputActions::Value("Brake"), 0.0f, 1.0f);
  const float steer = std::clamp(engine::InputActions::Value("Steer"), -1.0f, 1.0f);

  const Vector3G forward = transform().forward();
  const Vector3G right = transform().right();
  Vector3G v = b->velocity();
  // Negative while the car rolls backwards; the top speed, brake and steering rules below depend
  // on this sign.
  const float along = Vector3G::Dot(v, forward);
  const float side = Vector3G::Dot(v, right);

  // Tyres: sideways slip dies away, so the car goes where it points.
  v = v - right * (side * std::min(1.0f, grip * dt));
  // With a grip of 5 and a step of 0.02 s, a tenth of the sideways speed goes in each step. The
  // cap at 1 keeps a large product from throwing the slip over to the other side.
  b->SetVelocity(v);

  // Above top speed the throttle still works against the motion: at 31 with a top speed of 30,
  // throttle -1 gives a negative product and the force is applied. The velocity itself is not
  // capped, so a slope or a hit can exceed the limit.
  if (std::fabs(along) < topSpeed || along * throttle < 0) b->AddForce(forward * (throttle * enginePower));
  // The force takes the opposite sign of the motion, so it slows the car in both directions. Below
  // 0.05 it is left out, or it would push a standing car to and fro.
  if (brake > 0 && std::fabs(along) > 0.05f) b->AddForce(forward * (-std::copysign(brakePower * brake, along)));

  // Steering turns the car in proportion to its speed, backwards reversed.
  const float grip01 = std::clamp(std::fabs(along) / 6.0f, 0.0f, 1.0f);
  // At 3 m/s the car turns at half the rate, from 6 m/s at the full one, and at rest not at all.
  const float yawRate = steer * turnRate * grip01 * (along >= 0 ? 1.0f : -1.0f);
  Vector3G w = b->angularVelocity();
  // Only the yaw is replaced; pitch and roll stay with the physics. turnRate is in degrees per
  // second.
  w.y = yawRate * MathG::ToRadians;
  b->SetAngularVelocity(w);
}

void DemoCar::OnUpdate() {
  // The pitch is 0.7 at rest and 1.3 at 10 m/s.
  if (engine::AudioSource* hum = hum_.get()) hum->SetPitch(0.7f + 0.06f * speed());
  if (engine::Text* t = speedText.get()) {
    char buf[32];
    // Metres per second times 3.6 gives km/h, so 10 m/s shows as 36.
    std::snprintf(buf, sizeof buf, "%d km/h", static_cast<int>(std::lround(speed() * 3.6f)));
    t->SetText(buf);
  }
}

void DemoCar::ResetCar() {
  transform().SetPositionAndRotation(startPosition_, startRotation_);
  // Moving the car alone would let it go on from the start with its old speed and spin.
  if (engine::Rigidbody* b = body_.get()) {
    b->SetVelocity(Vector3G::zero);
    b->SetAngularVelocity(Vector3G::zero);
  }
}

// ---- boxes ----

ENGINE_DEFINE_COMPONENT(DemoBoxField)
void DemoBoxField::Declare(engine::ComponentDecl<DemoBoxField>& d) {
  d.Field("count", &DemoBoxField::count).Range(0, 2000);
  d.Field("areaWidth", &DemoBoxField::areaWidth).Range(1, 10000);
  d.Field("areaDepth", &DemoBoxField::areaDepth).Range(1, 10000);
  d.Field("clearRadius", &DemoBoxField::clearRadius).Range(0, 1000);
}

void DemoBoxField::OnCreate() {
  engine::Engine& e = gameObject()->engine();
  // The generator is shared, so the layout depends on the seed and on all draws made before. One
  // more draw in this loop would change the boxes that follow.
  engine::Random& rng = engine::Random::Global();
  auto mesh = engine::MeshLibrary::Get("box");
  std::vector<std::shared_ptr<engine::Material>> paints;
  for (unsigned hex : {0xE07A5Fu, 0x81B29Au, 0xF2CC8Fu, 0x8FB8DEu, 0xF4F1DEu, 0xC9ADA7u, 0x3D5A80u}) {
    paints.push_back(Paint(Color::Hex(hex)));
  }
  for (int i = 0; i < count; ++i) {
    Vector3G p;
    // A clear circle wider than the field has no room outside it: a box
    // then stands wherever the last draw put it (a fuzzed scene hung here).
    int draws = 0;
    // The height is 0 here, so the length is the distance on the ground. At most 64 draws are made
    // for a box.
    do {
      p = Vector3G(rng.Range(-areaWidth * 0.5f, areaWidth * 0.5f), 0, rng.Range(-areaDepth * 0.5f, areaDepth * 0.5f));
    } while (p.magnitude() < clearRadius && ++draws < 64);
    const float size = rng.Range(0.8f, 1.8f);
    // Half the edge length puts the underside at y 0.
    p.y = size * 0.5f;
    engine::GameObject* box = e.CreateObject("Box", gameObject());
    box->transform().SetPositionAndRotation(p, QuaternionG::Euler(0, rng.Range(0.0f, 90.0f), 0));
    box->transform().SetLocalScale(Vector3G(size, size, size));
    auto* r = box->AddComponent<engine::MeshRenderer>();
    r->SetMesh(mesh);
    r->SetSharedMaterial(paints[static_cast<size_t>(rng.Range(0, static_cast<int>(paints.size())))]);
    box->AddComponent<engine::BoxCollider>();
    // The mass grows with the volume: an edge of 0.8 gives about 20, one of 1.8 about 233.
    box->AddComponent<engine::Rigidbody>()->SetMass(40.0f * size * size * size);
  }
}

// ---- zone ----

ENGINE_DEFINE_COMPONENT(DemoZone)
void DemoZone::Declare(engine::ComponentDecl<DemoZone>& d) {
  d.Field("label", &DemoZone::label);
  d.Field("insideText", &DemoZone::insideText);
  d.Field("outsideText", &DemoZone::outsideText);
}

void DemoZone::OnEnable() {
  if (engine::Text* t = label.get()) t->SetText(outsideText);
}

void DemoZone::OnTriggerEnter(engine::Collider* other) {
  if (other == nullptr || !other->gameObject()->CompareTag("Player")) return;
  ++entries;
  // Counts the player's colliders inside, so the text changes only with the first. A player with
  // two colliders adds 2 to entries but switches the label once.
  if (inside_++ == 0) {
    if (engine::Text* t = label.get()) t->SetText(insideText);
  }
}

void DemoZone::OnTriggerExit(engine::Collider* other) {
  if (other == nullptr || !other->gameObject()->CompareTag("Player")) return;
  // The outside text returns when the last collider leaves; an exit without a counted entry leaves
  // the count at 0, not below.
  if (--inside_ <= 0) {
    inside_ = 0;
    if (engine::Text* t = label.get()) t->SetText(outsideText);
  }
}

// ---- camera ----

ENGINE_DEFINE_COMPONENT(DemoFollowCamera)
void DemoFollowCamera::Declare(engine::ComponentDecl<DemoFollowCamera>& d) {
  d.Field("target", &DemoFollowCamera::target);
  d.Field("distance", &DemoFollowCamera::distance);
  d.Field("height", &DemoFollowCamera::height);
  d.Field("smoothing", &DemoFollowCamera::smoothing);
}

// A blend of 1 puts the camera straight at its goal, with no glide from where the scene placed it.
void DemoFollowCamera::OnFirstFrame() { Place(1.0f); }

void DemoFollowCamera::OnLateUpdate() {
  // The exponential makes the easing independent of the frame rate: two frames of 1/60 s close the
  // same share of the gap as one of 1/30 s. A smoothing of 5 closes about 8 percent in 1/60 s.
  // Unscaled time keeps the camera moving when game time is slowed.
  Place(1.0f - std::exp(-smoothing * engine::Time::unscaledDeltaTime()));
}

void DemoFollowCamera::Place(float blend) {
  engine::GameObject* t = target.get();
  if (t == nullptr) return;
  Vector3G flat = t->transform().forward();
  flat.y = 0;
  // A target facing straight up or down leaves nothing to normalize, so the world's forward stands
  // in. Dropping the height above keeps the camera from rising or sinking as the target pitches.
  if (flat.sqrMagnitude() < 1e-6f) flat = Vector3G::forward;
  flat.Normalize();
  const Vector3G goal = t->transform().position() - flat * distance + Vector3G::up * height;
  transform().SetPosition(Vector3G::Lerp(transform().position(), goal, blend));
  // Only the position is eased; the view turns fully to a point 1 m above the target at each call.
  transform().LookAt(t->transform().position() + Vector3G::up * 1.0f);
}

void RegisterEngineDemoComponents() {
  engine::ComponentRegistry::Register<DemoCar>();
  engine::ComponentRegistry::Register<DemoBoxField>();
  engine::ComponentRegistry::Register<DemoZone>();
  engine::ComponentRegistry::Register<DemoFollowCamera>();
}

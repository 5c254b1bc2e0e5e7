#pragma once
// An engine on a manual clock with physics (one step per frame), the input
// service reading the game's bindings, no renderer and a 200 m ground slab
// whose top is at y = 0; builders for people, an orbit camera and boxes.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "career/models/register_model_components.h"
#include "engine/character/animator.h"
#include "career/models/character_builder.h"
#include "engine/character/orbit_camera.h"
#include "career/models/procedural_character_rig.h"
#include "engine/character/register_character_components.h"
#include "engine/character/third_person_controller.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input_actions.h"
#include "engine/input/input_service.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/render_service.h"
#include "test_support/engine_fixture.h"

class CharacterFixture : public EngineFixture {
protected:
  static constexpr double kStep = 0.02;  // the engine's fixed step: one step per frame

  void SetUp() override {
    engine::RegisterCharacterComponents();
    RegisterModelComponents();
    EngineFixture::SetUp();
    engine::InputServiceConfig input;
    input.useSdl = false;
    input.bindingsFile = engine().DataPath("input/bindings.json");
    engine().AddService(std::make_unique<engine::InputService>(input));
    engine().AddService(std::make_unique<engine::PhysicsWorld>());
    engine().AddService(std::make_unique<engine::NullRenderService>());
    ground_ = Box("Ground", Vector3G(0, -0.5f, 0), Vector3G(200, 1, 200));
  }
  void TearDown() override {
    engine::InputActions::ReleaseAllHolds();
    EngineFixture::TearDown();
  }

  void Frames(int count = 1) { Steps(count, kStep); }
  void Seconds(double s) { Frames(static_cast<int>(std::lround(s / kStep))); }

  // A static box (or a kinematic one with `kinematic`).
  engine::GameObject* Box(const std::string& name, const Vector3G& at, const Vector3G& size, bool kinematic = false) {
    engine::GameObject* o = engine().CreateObject(name);
    o->transform().SetPosition(at);
    o->AddComponent<engine::BoxCollider>()->SetSize(size);
    if (kinematic) o->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    return o;
  }

  // A fire-fighter standing on the ground, settled.
  engine::ThirdPersonController* Person(const Vector3G& at = Vector3G(0, 0, 0), float yaw = 0) {
    engine::GameObject* o = CharacterBuilder::Create(engine(), "Person", PersonStyle::FireFighter);
    auto* c = o->GetComponent<engine::ThirdPersonController>();
    c->Teleport(at, QuaternionG::Euler(0, yaw, 0));
    Frames(5);
    return c;
  }

  // An orbit camera on `target` with no easing, which the controller uses.
  engine::OrbitCamera* Orbit(engine::ThirdPersonController* target, float yaw = 0, float pitch = 15) {
    engine::GameObject* cam = engine().CreateObject("Camera");
    auto* orbit = cam->AddComponent<engine::OrbitCamera>();
    orbit->target = target ? target->gameObject() : nullptr;
    orbit->rotationSmoothing = 0;
    orbit->mouseX = yaw;
    orbit->mouseY = pitch;
    if (target) target->cameraObject = cam;
    return orbit;
  }

  static Vector3G Flat(const Vector3G& v) { return Vector3G(v.x, 0, v.z); }
  static Vector3G Pos(const engine::Component* c) { return c->transform().position(); }
  static float YawOf(const engine::Component* c) {
    const Vector3G f = c->transform().forward();
    return std::atan2(f.x, f.z) * 57.29578f;
  }

  engine::GameObject* ground_ = nullptr;
};

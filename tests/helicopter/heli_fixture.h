#pragma once
// An engine on a manual clock with physics (one step per frame), the input
// service reading the game's bindings file, a silent audio service and a
// 400 m ground slab whose top is at y = 0; builders for helicopters, rings
// and crates.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "career/models/register_model_components.h"
#include "engine/audio/audio_service.h"
#include "engine/core/game_object.h"
#include "engine/helicopter/heli_checkpoint.h"
#include "engine/helicopter/heli_course.h"
#include "career/models/helicopter_builder.h"
#include "engine/helicopter/helicopter_controller.h"
#include "engine/helicopter/register_helicopter_components.h"
#include "engine/input/input_actions.h"
#include "engine/input/input_service.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_service.h"
#include "test_support/engine_fixture.h"

class HeliFixture : public EngineFixture {
protected:
  static constexpr double kStep = 0.02;  // the engine's fixed step: one step per frame

  void SetUp() override {
    engine::RegisterHelicopterComponents();
    RegisterModelComponents();
    EngineFixture::SetUp();
    engine::InputServiceConfig input;
    input.useSdl = false;
    input.bindingsFile = engine().DataPath("input/bindings.json");
    engine().AddService(std::make_unique<engine::InputService>(input));
    engine().AddService(std::make_unique<engine::PhysicsWorld>());
    engine().AddService(engine::AudioService::CreateSilent());
    engine().AddService(std::make_unique<engine::NullRenderService>());
    engine::GameObject* ground = engine().CreateObject("Ground");
    ground->transform().SetPosition(Vector3G(0, -0.5f, 0));
    ground->AddComponent<engine::BoxCollider>()->SetSize(Vector3G(400, 1, 400));
  }

  void Frames(int count = 1) { Steps(count, kStep); }
  void Seconds(double s) { Frames(static_cast<int>(std::lround(s / kStep))); }

  // A helicopter standing on the ground at `at`, still frozen.
  engine::HelicopterController* Heli(const Vector3G& at = Vector3G(0, 0, 0), float yaw = 0) {
    engine::GameObject* o = HelicopterBuilder::Create(engine(), "Heli");
    o->transform().SetPositionAndRotation(at, QuaternionG::Euler(0, yaw, 0));
    Frames(1);
    return o->GetComponent<engine::HelicopterController>();
  }
  // Released, lifted to about `height` and hovering there with no input.
  engine::HelicopterController* Hovering(float height = 12.0f, float yaw = 0) {
    engine::HelicopterController* h = Heli(Vector3G(0, 0, 0), yaw);
    h->body()->SetIsKinematic(false);
    h->inputFromActions = false;
    h->SetInput(1, 0, 0, 0);
    for (int i = 0; i < 1000 && h->altitude() < height - 0.7f * h->climbSpeed * 0.25f; ++i) Frames(1);
    h->ClearInput();
    h->inputFromActions = true;
    Seconds(4);
    return h;
  }

  engine::GameObject* Crate(const std::string& name, const Vector3G& at, bool kinematic = false) {
    engine::GameObject* o = engine().CreateObject(name);
    o->transform().SetPosition(at);
    o->AddComponent<engine::BoxCollider>();
    auto* rb = o->AddComponent<engine::Rigidbody>();
    rb->SetIsKinematic(kinematic);
    return o;
  }

  engine::HeliCheckpoint* Ring(const std::string& name, const Vector3G& at, engine::GameObject* parent = nullptr,
                               float yaw = 0) {
    engine::GameObject* o = engine().CreateObject(name, parent);
    o->transform().SetPositionAndRotation(at, QuaternionG::Euler(0, yaw, 0));
    return o->AddComponent<engine::HeliCheckpoint>();
  }

  static Vector3G Up(const engine::HelicopterController* h) { return h->transform().up(); }
};

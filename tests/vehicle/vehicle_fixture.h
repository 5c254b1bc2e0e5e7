#pragma once
// An engine on a manual clock with physics, injected-only input, a null
// renderer and silent audio, a flat ground whose top is y = 0, and helpers
// to build and drive trucks. Frames are one physics step (0.02 s) each.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "career/models/register_model_components.h"
#include "engine/audio/null_audio_service.h"
#include "engine/core/game_object.h"
#include "engine/input/input_actions.h"
#include "engine/input/input_service.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_service.h"
#include "engine/vehicle/register_vehicle_components.h"
#include "career/models/truck_builder.h"
#include "career/models/truck_look.h"
#include "engine/vehicle/vehicle_behavior.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_follow_camera.h"
#include "test_support/engine_fixture.h"

class VehicleFixture : public EngineFixture {
protected:
  static constexpr double kStep = 0.02;

  void SetUp() override {
    engine::VehicleBehavior::Reset();
    engine::RegisterVehicleComponents();
    RegisterModelComponents();
    EngineFixture::SetUp();
    engine().AddService(std::make_unique<engine::PhysicsWorld>());
    engine::InputServiceConfig input;
    input.useSdl = false;
    engine().AddService(std::make_unique<engine::InputService>(input));
    engine().AddService(std::make_unique<engine::NullRenderService>());
    auto audio = std::make_unique<engine::NullAudioService>();
    audio_ = audio.get();
    engine().AddService(std::move(audio));
    ground_ = engine().CreateObject("Ground");
    ground_->transform().SetPosition(Vector3G(0, -0.5f, 0));
    ground_->AddComponent<engine::BoxCollider>()->SetSize(Vector3G(4000, 1, 4000));
  }
  void TearDown() override {
    EngineFixture::TearDown();
    engine::VehicleBehavior::Reset();
  }

  void Frames(int count = 1) { Steps(count, kStep); }
  void Seconds(double s) { Frames(static_cast<int>(s / kStep + 0.5)); }

  // A truck standing on the ground at the origin, facing +z, settled.
  engine::GameObject* Truck(TruckStyle style = TruckStyle::Delivery, bool settle = true) {
    engine::GameObject* t = TruckBuilder::Build(engine(), style);
    if (settle) Seconds(1.0);
    return t;
  }
  static engine::VehicleController* Drive(engine::GameObject* t) {
    return t->GetComponent<engine::VehicleController>();
  }
  static engine::Rigidbody* Body(engine::GameObject* t) { return t->GetComponent<engine::Rigidbody>(); }
  // Heading in degrees about up: 0 along +z, + to the right (towards +x).
  static float Yaw(engine::GameObject* t) {
    const Vector3G f = t->transform().forward();
    return std::atan2(f.x, f.z) * 57.2957795f;
  }

  engine::NullAudioService& audio() { return *audio_; }
  engine::GameObject* ground() { return ground_; }

private:
  engine::NullAudioService* audio_ = nullptr;
  engine::GameObject* ground_ = nullptr;
};

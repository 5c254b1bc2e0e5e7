#pragma once
// An engine on a manual clock with the physics service, one physics step per
// Frame(), and builders for the bodies most tests need.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "test_support/engine_fixture.h"

class PhysicsFixture : public EngineFixture {
protected:
  static constexpr double kStep = 0.02;  // the engine's default fixed step

  void SetUp() override {
    EngineFixture::SetUp();
    engine().AddService(std::make_unique<engine::PhysicsWorld>());
    world_ = engine().GetService<engine::PhysicsWorld>();
  }

  engine::PhysicsWorld& world() { return *world_; }
  // Frames of exactly one fixed step each.
  void Frames(int count = 1) { Steps(count, kStep); }

  engine::GameObject* Object(const std::string& name, const Vector3G& position, engine::GameObject* parent = nullptr) {
    engine::GameObject* o = engine().CreateObject(name, parent);
    o->transform().SetPosition(position);
    return o;
  }
  engine::BoxCollider* AddBox(engine::GameObject* o, const Vector3G& size = Vector3G(1, 1, 1), bool trigger = false) {
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return box;
  }
  // A static 40 x 1 x 40 slab whose top is at y = 0.
  engine::GameObject* Ground(const std::string& name = "Ground") {
    engine::GameObject* g = Object(name, Vector3G(0, -0.5f, 0));
    AddBox(g, Vector3G(40, 1, 40));
    return g;
  }
  // A dynamic unit box.
  engine::GameObject* Crate(const std::string& name, const Vector3G& position, bool gravity = true) {
    engine::GameObject* o = Object(name, position);
    AddBox(o);
    auto* rb = o->AddComponent<engine::Rigidbody>();
    rb->SetUseGravity(gravity);
    return o;
  }
  static engine::Rigidbody* Body(engine::GameObject* o) { return o->GetComponent<engine::Rigidbody>(); }

private:
  engine::PhysicsWorld* world_ = nullptr;
};

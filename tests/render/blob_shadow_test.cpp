// Soft shadows: which renderers cast, how a vehicle's parts make one blob,
// where the blob lies and how it fades with height. The pass works out its
// blobs without GL, so these run headless.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/blob_shadow_pass.h"
#include "engine/render/material.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"
#include "test_support/engine_fixture.h"

namespace {

using engine::GameObject;

// Builds small scenes of boxes and runs BlobShadowPass over them on the CPU, then checks how many
// blobs come out and their place, size and strength. Box adds the renderers and Run feeds them to
// the pass between Begin and End, as the pass expects. Run takes every renderer alive, so objects
// from earlier in a test count again in its later runs. Position and scale are relative to the
// parent, and a box stands on the ground when its centre is at half its height.
class BlobShadowTest : public EngineFixture {
protected:
  engine::MeshRenderer* Box(const char* name, GameObject* parent, const Vector3G& pos, const Vector3G& scale) {
    GameObject* o = engine().CreateObject(name, parent);
    o->transform().SetLocalPosition(pos);
    o->transform().SetLocalScale(scale);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->SetMesh("box");
    return r;
  }
  // The pass over every renderer made so far.
  void Run(engine::BlobShadowPass& pass, float ground = 0.0f) {
    pass.Begin();
    for (engine::MeshRenderer* r : engine::MeshRenderer::All()) pass.Add(*r, r->bounds(), r->gameObject()->layer());
    pass.End(ground);
  }
};

TEST_F(BlobShadowTest, WhatCastsAlone) {
  struct Case {
    const char* what;
    Vector3G scale;
    bool casts;
  };
  // Size alone decides here: the block is too big across the ground to cast a blob, and the
  // marking, 0.02 high, is too flat.
  const Case cases[] = {
      {"tree", {1.2f, 5, 1.2f}, true},
      {"lamp post", {0.3f, 6, 0.3f}, true},
      {"person", {0.5f, 1.8f, 0.4f}, true},
      {"city block", {40, 12, 30}, false},
      {"road marking", {3, 0.02f, 0.3f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Lifts the centre by half the height so that each shape stands on the ground; the tree's
    // centre is at 2.5.
    EXPECT_EQ(engine::BlobShadowPass::LoneCaster(BoundsG(Vector3G(0, c.scale.y * 0.5f, 0), c.scale)), c.casts);
  }

  Box("Tree", nullptr, {0, 2.5f, 0}, {1, 5, 1});
  Box("Shy", nullptr, {5, 0.5f, 0}, {1, 1, 1})->castShadows = false;
  engine::MeshRenderer* glass = Box("Glass", nullptr, {9, 0.5f, 0}, {1, 1, 1});
  auto see = std::make_shared<engine::Material>("Standard", engine::Color(1, 1, 1, 0.3f));
  // The blend mode marks the material as see-through for the pass.
  see->blend = engine::BlendMode::Transparent;
  glass->SetSharedMaterial(see);
  engine::BlobShadowPass pass;
  Run(pass);
  EXPECT_EQ(pass.blobCount(), 1) << "the tree only: no shadow asked for, or see-through";
}

TEST_F(BlobShadowTest, AVehiclesPartsCastOneShadowFromTheirJointFootprint) {
  GameObject* truck = engine().CreateObject("Truck");
  truck->AddComponent<engine::BlobShadow>();
  truck->transform().SetPosition({10, 0, 20});
  Box("Body", truck, {0, 1.5f, 0}, {2.4f, 2, 6});
  GameObject* wheels = engine().CreateObject("Wheels", truck);
  // The wheels reach 1.1 + 0.2 = 1.3 to each side, beyond the body's 1.2, while the body reaches 3
  // forward against the wheels' 2.65. Hence the lower limits for rx and rz below: each comes from
  // a different part, and neither part alone would give both.
  for (float x : {-1.1f, 1.1f}) {
    for (float z : {-2.2f, 2.2f}) Box("Wheel", wheels, {x, 0.45f, z}, {0.4f, 0.9f, 0.9f});
  }
  // The search climbs past the plain Wheels object to the one that carries the BlobShadow.
  EXPECT_EQ(engine::BlobShadowPass::GroupRoot(engine().Find("Truck/Wheels/Wheel")), truck);

  engine::BlobShadowPass pass;
  Run(pass);
  ASSERT_EQ(pass.blobCount(), 1);
  const engine::BlobShadowPass::Blob& b = pass.blobs()[0];
  EXPECT_NEAR(b.x, 10.0f, 1e-3f);
  EXPECT_NEAR(b.z, 20.0f, 1e-3f);
  // The wheels' underside is at 0.45 - 0.45 = 0 and the body's at 1.5 - 1 = 0.5; the blob lies
  // 0.05 above the ground.
  EXPECT_NEAR(b.y, 0.05f, 1e-3f) << "on the ground under the wheels, not under the body";
  EXPECT_GE(b.rz, 3.0f) << "covers the truck's length";
  EXPECT_GE(b.rx, 1.3f);
  EXPECT_LT(b.rx, b.rz);

  // A root the game names (the app: objects with a rigid body) groups too.
  GameObject* car = engine().CreateObject("Car");
  car->SetTag("Player");
  Box("Body", car, {0, 0.8f, 0}, {1.8f, 1, 4});
  Box("Roof", car, {0, 1.5f, 0}, {1.6f, 0.5f, 2});
  engine::BlobShadow::SetRootTest([](const GameObject& o) { return o.CompareTag("Player"); });
  Run(pass);
  // The root test is static and would otherwise stay in force for the next run and for later
  // tests.
  engine::BlobShadow::SetRootTest(nullptr);
  EXPECT_EQ(pass.blobCount(), 2);
  Run(pass);
  // One blob for the truck, which still has its component, plus one each for Body and Roof.
  EXPECT_EQ(pass.blobCount(), 3) << "without the root test the car's two parts cast alone";
}

TEST_F(BlobShadowTest, ShadowsOfCastersHighUpFallOnTheGroundFainterUntilTheyGo) {
  GameObject* heli = engine().CreateObject("Heli");
  heli->AddComponent<engine::BlobShadow>();
  Box("Cabin", heli, {0, 0, 0}, {2, 2, 5});
  engine::BlobShadowPass pass;
  // Start values outside the expected range, so the first height passes both comparisons and then
  // sets the mark for the next.
  float lastStrength = 2.0f, lastRadius = 0.0f;
  // The cabin is 2 high, so its underside is at 0, 5 and 15.
  for (float height : {1.0f, 6.0f, 16.0f}) {
    SCOPED_TRACE(height);
    heli->transform().SetPosition({0, height, 0});
    Run(pass, 0.0f);
    ASSERT_EQ(pass.blobCount(), 1);
    const engine::BlobShadowPass::Blob& b = pass.blobs()[0];
    EXPECT_NEAR(b.y, 0.05f, 1e-3f);
    EXPECT_LT(b.strength, lastStrength);
    // The radius may grow or stay the same with height; the small margin absorbs rounding.
    EXPECT_GT(b.rz, lastRadius - 1e-4f);
    lastStrength = b.strength;
    lastRadius = b.rz;
  }
  heli->transform().SetPosition({0, 40, 0});
  Run(pass, 0.0f);
  EXPECT_EQ(pass.blobCount(), 0) << "too high to cast";
}

}  // namespace

/*
 * Adds a PhysicsWorld to the test engine and steps time at 60 frames a second, with the path
 * components registered before the base SetUp runs.
 */
#pragma once
// An engine on a manual clock with the physics world, and paths made from a
// list of points.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/time.h"
#include "engine/path/path.h"
#include "engine/path/register_path_components.h"
#include "engine/physics/physics_world.h"
#include "test_support/engine_fixture.h"

class PathFixture : public EngineFixture {
protected:
  void SetUp() override {
    engine::RegisterPathComponents();
    EngineFixture::SetUp();
    engine().AddService(std::make_unique<engine::PhysicsWorld>());
  }

  engine::Path* MakePath(const std::vector<Vector3G>& points, bool closed = false) {
    engine::GameObject* o = engine().CreateObject("Path");
    auto* path = o->AddComponent<engine::Path>();
    path->points = points;
    path->closed = closed;
    // Called once the points and the closed flag are both set, so the path is worked out from the
    // final values.
    path->Refresh();
    return path;
  }

  void Frames(int n) { Steps(n, 1.0 / 60.0); }
  // Rounds to whole frames, so 0.75 s runs 45 of them.
  void Seconds(double s) { Frames(static_cast<int>(std::lround(s * 60.0))); }

  static void ExpectNear(const Vector3G& a, const Vector3G& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
  }
};

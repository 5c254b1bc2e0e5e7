// The camera probe (five rays standing for a ball round the camera) and the
// camera blocker layer: colliders only camera casts see, which nothing else
// meets.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/layers.h"
#include "engine/physics/camera_probe.h"
#include "physics_fixture.h"

namespace {

using engine::CameraProbe;
using engine::GameObject;

class CameraProbeTest : public PhysicsFixture {
protected:
  GameObject* Block(const char* name, const Vector3G& at, const Vector3G& size, int layer = 0, bool trigger = false) {
    GameObject* o = Object(name, at);
    o->SetLayer(layer);
    AddBox(o, size, trigger);
    return o;
  }
  float Free(const CameraProbe& probe) {
    return probe.FreeDistance(world(), from_, to_, hits_);
  }
  // The camera 8 m behind a pivot at the origin, along -z.
  Vector3G from_{0, 0, 0}, to_{0, 0, -8};
  std::vector<engine::RaycastHit> hits_;
};

TEST_F(CameraProbeTest, WhatStandsOnOrBesideTheLinePullsTheCameraIn) {
  struct Case {
    const char* name;
    Vector3G at, size;
    float expected;  // free distance with radius 0.3 and margin 0.3
  };
  const Case cases[] = {
      {"nothing near", Vector3G(5, 0, -4), Vector3G(1, 1, 1), 8.0f},
      {"a wall across the line", Vector3G(0, 0, -4.2f), Vector3G(6, 6, 0.4f), 4.0f - 0.3f},
      // A post 0.2 m off the line: one ray to the camera's centre misses it,
      // the ball round the camera would not.
      {"a post just beside the line", Vector3G(0.25f, 0, -6.0f), Vector3G(0.1f, 6, 0.1f), -1.0f},
      {"a post a metre off the line", Vector3G(1.0f, 0, -6.0f), Vector3G(0.1f, 6, 0.1f), 8.0f},
      // Within the margin behind the camera: pulled in by what is missing.
      {"a wall just behind the camera", Vector3G(0, 0, -8.3f), Vector3G(6, 6, 0.2f), 8.2f - 0.3f},
      {"a roof just over the camera", Vector3G(0, 0.3f, -7.0f), Vector3G(3, 0.2f, 3), -1.0f},
  };
  CameraProbe probe;
  probe.radius = 0.3f;
  probe.margin = 0.3f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* o = Block(c.name, c.at, c.size);
    Frames(1);
    const float free = Free(probe);
    if (c.expected >= 0.0f) {
      EXPECT_NEAR(free, c.expected, 0.02f);
    } else {
      EXPECT_LT(free, 7.0f);
      EXPECT_GT(free, 4.0f);
    }
    engine().Destroy(o);
    Frames(1);
  }
  // A single ray (no radius) misses the post beside the line.
  Block("Post", Vector3G(0.25f, 0, -6.0f), Vector3G(0.1f, 6, 0.1f));
  Frames(1);
  probe.radius = 0.0f;
  EXPECT_NEAR(Free(probe), 8.0f, 1e-3f);
}

TEST_F(CameraProbeTest, TheTargetTheCameraAndTriggersAreLookedThrough) {
  GameObject* truck = Block("Truck", Vector3G(0, 0, -1), Vector3G(2, 2, 4));
  GameObject* trailer = Block("Trailer", Vector3G(0, 0, -4), Vector3G(2, 2, 3));
  trailer->SetParent(truck);
  GameObject* cam = Block("Camera", Vector3G(0, 0, -8), Vector3G(0.5f, 0.5f, 0.5f));
  Block("Zone", Vector3G(0, 0, -6.5f), Vector3G(4, 4, 0.5f), 0, true);
  Frames(1);
  CameraProbe probe;
  EXPECT_NEAR(Free(probe), 2.5f - probe.margin, 0.02f) << "its trailer blocks while the truck is not looked through";
  probe.lookThrough = {truck, cam};
  EXPECT_NEAR(Free(probe), 8.0f, 1e-3f) << "its trailer (a child), the camera's own box and a trigger don't block";
  // Degenerate lines: the camera on its pivot.
  to_ = from_;
  EXPECT_EQ(Free(probe), 0.0f);
}

TEST_F(CameraProbeTest, CameraBlockersStopOnlyCameraCastsAndMeetNoCollider) {
  EXPECT_EQ(engine::Layers::LayerToName(engine::kCameraBlockerLayer), "Camera Blockers");
  Ground();
  GameObject* tree = Block("Tree", Vector3G(0, 2, -5), Vector3G(2, 4, 2), engine::kCameraBlockerLayer);
  GameObject* crate = Crate("Crate", Vector3G(0, 6, -5));
  Frames(1);

  CameraProbe probe;
  from_ = Vector3G(0, 1.5f, 0);
  to_ = Vector3G(0, 1.5f, -8);
  EXPECT_NEAR(Free(probe), 4.0f - probe.margin, 0.02f) << "the camera cast sees it";
  probe.layers = engine::kDefaultRaycastLayers;
  EXPECT_NEAR(Free(probe), 8.0f, 1e-3f);
  EXPECT_FALSE(world().Raycast(from_, Vector3G(0, 0, -1), 8.0f)) << "a default cast looks through it";
  EXPECT_TRUE(world().Raycast(from_, Vector3G(0, 0, -1), 8.0f, engine::kCameraRaycastLayers));

  // A crate dropped on it falls through onto the ground below.
  Frames(150);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
  (void)tree;
}

}  // namespace

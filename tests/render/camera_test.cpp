// Camera projection: world to screen and back through rays, for
// perspective and orthographic cameras, full screen and partial rects,
// turned cameras and render-texture targets; the main camera and depth order.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "test_support/engine_fixture.h"

using engine::Camera;

namespace {

// The screen size is static state, not part of the engine, so SetUp puts it back to 1280 by 720
// before each test. That matters because one test ends with the size at 1 by 1, and the pixel
// values expected below, such as the centre at (640, 360), come from these numbers.
class CameraTest : public EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Screen::SetSize(1280, 720);
  }
  // Angles are in degrees. The object gets no tag, so Camera::main() does not find it until a test
  // tags it.
  Camera* MakeCamera(const Vector3G& pos, const Vector3G& euler) {
    auto* o = engine().CreateObject("Cam");
    o->transform().SetPosition(pos);
    o->transform().SetEulerAngles(euler);
    return o->AddComponent<Camera>();
  }
};

// Takes away the part of d that runs along the ray and measures what is left. For a ray from the
// origin along +z and p = (3, 4, 10), t is 10 and the rest is (3, 4, 0), so the result is 5. The
// direction must have unit length. t is not clamped, so a point behind the origin can also give 0
// and callers check the side themselves.
float DistanceToRay(const engine::Ray& r, const Vector3G& p) {
  const Vector3G d = p - r.origin;
  const float t = Vector3G::Dot(d, r.direction);
  return (d - r.direction * t).magnitude();
}

TEST_F(CameraTest, CentreOfViewIsCentreOfScreen) {
  Camera* c = MakeCamera({0, 0, 0}, {0, 0, 0});
  const Vector3G s = c->WorldToScreenPoint({0, 0, 10});
  EXPECT_NEAR(s.x, 640, 1e-3);
  EXPECT_NEAR(s.y, 360, 1e-3);
  // z is the distance in front of the camera in world units, which is what lets ScreenToWorldPoint
  // undo the projection.
  EXPECT_NEAR(s.z, 10, 1e-4);
  // Up in the world is up on screen (smaller y, top-left origin); right is right.
  EXPECT_LT(c->WorldToScreenPoint({0, 1, 10}).y, 360);
  EXPECT_GT(c->WorldToScreenPoint({1, 0, 10}).x, 640);
  // The top edge of a 60 degree view at 10 m is 10 tan 30 up.
  EXPECT_NEAR(c->WorldToScreenPoint({0, 10 * std::tan(3.14159265f / 6), 10}).y, 0, 1e-2);
  EXPECT_LT(c->WorldToScreenPoint({0, 0, -5}).z, 0) << "behind the camera";
}

// rect is x, y, width and height as fractions of the target, with y counted up from the bottom,
// unlike screen points.
struct ProjectionCase {
  std::string name;
  Vector3G position, euler;
  bool ortho;
  RectG rect;
  bool toTexture;
};

TEST_F(CameraTest, ScreenPointsAndRaysRoundTrip) {
  const std::vector<ProjectionCase> cases = {
      {"perspective", {0, 0, 0}, {0, 0, 0}, false, {0, 0, 1, 1}, false},
      {"turned and raised", {3, 8, -4}, {25, 40, 0}, false, {0, 0, 1, 1}, false},
      {"rolled", {1, 2, 3}, {10, 200, 30}, false, {0, 0, 1, 1}, false},
      {"right half", {0, 2, 0}, {5, -30, 0}, false, {0.5f, 0, 0.5f, 1}, false},
      {"minimap corner", {0, 50, 0}, {90, 0, 0}, true, {0.75f, 0.7f, 0.25f, 0.3f}, false},
      {"orthographic", {5, 5, 5}, {30, 45, 0}, true, {0, 0, 1, 1}, false},
      {"render texture", {0, 1, -5}, {0, 10, 0}, false, {0, 0, 1, 1}, true},
  };
  // These are in camera space with z above 0, so they lie in front of the camera in whatever pose.
  // (2, 3, 5) is outside the perspective views: at 5 m the top edge is 5 tan 27.5, about 2.6 up.
  // The round trip has to hold off screen too.
  const std::vector<Vector3G> points = {{0.5f, 1, 12}, {-3, 2, 20}, {4, -1, 8}, {0, 0, 30}, {2, 3, 5}};
  for (const ProjectionCase& pc : cases) {
    SCOPED_TRACE(pc.name);
    Camera* c = MakeCamera(pc.position, pc.euler);
    c->orthographic = pc.ortho;
    c->orthographicSize = 20;
    c->fieldOfView = 55;
    c->SetRect(pc.rect);
    if (pc.toTexture) c->targetTexture = std::make_shared<engine::RenderTexture>(256, 128);
    for (const Vector3G& local : points) {
      const Vector3G world = c->transform().TransformPoint(local);
      const Vector3G screen = c->WorldToScreenPoint(world);
      // Depth is measured along the view axis, not straight to the point: (0.5, 1, 12) gives 12,
      // not 12.05.
      EXPECT_NEAR(screen.z, local.z, 1e-3f);
      const engine::Ray ray = c->ScreenPointToRay(screen);
      EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-4f);
      // A tiny error in direction grows with distance, so the tolerance does too: 0.005 at 5 m,
      // 0.03 at 30 m.
      EXPECT_LT(DistanceToRay(ray, world), 1e-3f * std::max(1.0f, local.z));
      EXPECT_GT(Vector3G::Dot(world - ray.origin, ray.direction), 0.0f) << "the point lies ahead of the ray";
      const Vector3G back = c->ScreenToWorldPoint(screen);
      EXPECT_LT(Vector3G::Distance(back, world), 1e-3f * std::max(1.0f, local.z));
    }
  }
}

TEST_F(CameraTest, ProjectionMatrixAgreesWithScreenPoints) {
  Camera* c = MakeCamera({1, 2, 3}, {15, 60, 0});
  c->fieldOfView = 70;
  c->nearClipPlane = 0.5f;
  c->farClipPlane = 300;
  const engine::Matrix4x4 vp = c->viewProjectionMatrix();
  // The first and last points sit exactly on the near and far planes.
  for (const Vector3G& local : {Vector3G(0, 0, 0.5f), Vector3G(2, -1, 40), Vector3G(-5, 3, 300)}) {
    const Vector3G world = c->transform().TransformPoint(local);
    const Vector3G ndc = vp.MultiplyPoint(world);
    const Vector3G viewport = c->WorldToViewportPoint(world);
    // Matrix output runs from -1 to 1 and viewport points from 0 to 1, so 0.2 becomes 0.6.
    EXPECT_NEAR(ndc.x * 0.5f + 0.5f, viewport.x, 1e-4f);
    EXPECT_NEAR(ndc.y * 0.5f + 0.5f, viewport.y, 1e-4f);
  }
  // Depth runs -1 at the near plane to 1 at the far plane.
  EXPECT_NEAR(vp.MultiplyPoint(c->transform().TransformPoint({0, 0, 0.5f})).z, -1.0f, 1e-4f);
  EXPECT_NEAR(vp.MultiplyPoint(c->transform().TransformPoint({0, 0, 300})).z, 1.0f, 1e-3f);
}

TEST_F(CameraTest, ScreenSizeAndRectGiveThePixelArea) {
  Camera* c = MakeCamera({0, 0, 0}, {0, 0, 0});
  c->SetRect({0.75f, 0.7f, 0.25f, 0.3f});
  // 0.25 of 1280 is 320, and 0.3 of 720 is 216.
  EXPECT_EQ(c->pixelWidth(), 320);
  EXPECT_EQ(c->pixelHeight(), 216);
  EXPECT_NEAR(c->aspect(), 320.0f / 216.0f, 1e-5f);
  // The rect's centre is in the top-right part of the screen (y down).
  const Vector3G s = c->WorldToScreenPoint({0, 0, 10});
  EXPECT_NEAR(s.x, 1120, 1e-2);
  // The rect's centre is 0.85 of the way up, 612 pixels from the bottom, so 108 from the top.
  EXPECT_NEAR(s.y, 720 - (0.7f + 0.15f) * 720, 1e-2);
  engine::Screen::SetSize(0, -5);
  EXPECT_EQ(engine::Screen::width(), 1);
  EXPECT_EQ(engine::Screen::height(), 1);
}

TEST_F(CameraTest, MainCameraIsTheTaggedOneAndCamerasSortByDepth) {
  Camera* a = MakeCamera({0, 0, 0}, {0, 0, 0});
  a->depth = 5;
  Camera* b = MakeCamera({0, 0, 0}, {0, 0, 0});
  b->depth = -1;
  EXPECT_EQ(Camera::main(), nullptr);
  a->gameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), a);
  std::vector<Camera*> all;
  // b was made second but has the lower depth, so creation order would fail here. The list is
  // refilled, not appended to: the later calls reuse the same vector and expect one entry, then
  // none.
  Camera::GetAllCameras(all);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], b);
  EXPECT_EQ(all[1], a);
  a->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  Camera::GetAllCameras(all);
  EXPECT_EQ(all.size(), 1u);
  // No tick runs before the next query, so a destroyed camera has to leave the list at once.
  engine().Destroy(b->gameObject());
  Camera::GetAllCameras(all);
  EXPECT_TRUE(all.empty());
}

}  // namespace

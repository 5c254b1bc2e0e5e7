// A real frame: the rescue helicopter flying at a course of rings over a
// day field, seen from its follow camera; written to heli_course.png in the
// test binary folder and checked for being a picture with the helicopter's
// red and the active ring's orange in the middle of it.

#include <gtest/gtest.h>

#include <memory>

#include "career/models/register_model_components.h"
#include "engine/helicopter/heli_follow_camera.h"
#include "engine/helicopter/register_helicopter_components.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "heli_fixture.h"
#include "render/gl_fixture.h"

namespace {

using engine::Color;
using engine::GameObject;

class HeliShotTest : public GlFixture {
protected:
  void SetUp() override {
    engine::RegisterHelicopterComponents();
    RegisterModelComponents();
    GlFixture::SetUp();
    if (IsSkipped()) return;
    engine().AddService(std::make_unique<engine::PhysicsWorld>());
  }

  GameObject* Block(const char* name, const Vector3G& size, const Vector3G& at, const Color& c, bool collide = true) {
    GameObject* o = engine().CreateObject(name);
    o->transform().SetPosition(at);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    // Big flat pieces as a fine grid: light and fog are per vertex.
    const bool flat = size.x > 50 || size.z > 50;
    r->SetMesh(std::make_shared<engine::Mesh>(
        flat ? engine::MeshBuilder::Plane(size.x, size.z, static_cast<int>(size.x / 10), static_cast<int>(size.z / 10))
             : engine::MeshBuilder::Box(size)));
    r->SetSharedMaterial(std::make_shared<engine::Material>("Standard", c));
    if (flat) o->transform().SetPosition(at + Vector3G(0, size.y * 0.5f, 0));  // the plane is the top face
    if (collide) {
      auto* box = o->AddComponent<engine::BoxCollider>();
      box->SetSize(size);
      if (flat) box->SetCenter(Vector3G(0, -size.y * 0.5f, 0));
    }
    return o;
  }
};

TEST_F(HeliShotTest, HelicopterAtTheRingsByDay) {
  engine::RenderSettings::ApplyDayLook();
  GameObject* sun = engine().CreateObject("Sun");
  sun->transform().SetEulerAngles(Vector3G(48, -35, 0));
  auto* light = sun->AddComponent<engine::Light>();
  light->type = engine::LightType::Directional;
  light->color = engine::RenderSettings::current().sunColor;
  light->intensity = engine::RenderSettings::current().sunIntensity;

  // A field with a helipad, a road and a few blocks for scale.
  Block("Ground", Vector3G(600, 1, 600), Vector3G(0, -0.5f, 100), Color::Hex(0x5E9E3C));
  Block("Pad", Vector3G(14, 0.1f, 14), Vector3G(0, 0.05f, 0), Color::Hex(0x4A4E55), false);
  Block("H1", Vector3G(0.8f, 0.12f, 6), Vector3G(-1.8f, 0.06f, 0), Color::Hex(0xF4F4F4), false);
  Block("H2", Vector3G(0.8f, 0.12f, 6), Vector3G(1.8f, 0.06f, 0), Color::Hex(0xF4F4F4), false);
  Block("H3", Vector3G(3, 0.12f, 0.8f), Vector3G(0, 0.06f, 0), Color::Hex(0xF4F4F4), false);
  Block("Road", Vector3G(10, 0.05f, 500), Vector3G(-28, 0.03f, 120), Color::Hex(0x3B3E44), false);
  const Color palette[] = {Color::Hex(0xE8D5B7), Color::Hex(0x8FB8DE), Color::Hex(0xF2A65A), Color::Hex(0xC9ADA7)};
  for (int i = 0; i < 10; ++i) {
    const float h = 6.0f + 5.0f * static_cast<float>((i * 7) % 4);
    Block("House", Vector3G(12, h, 12), Vector3G(i % 2 == 0 ? -50.0f : 62.0f, h * 0.5f, 20.0f + 35.0f * (i / 2)),
          palette[i % 4]);
  }

  // The course: four rings curving away and up, the last one the finish.
  GameObject* courseRoot = engine().CreateObject("Course");
  courseRoot->SetActive(false);
  const Vector3G ringAt[] = {{0, 12, 45}, {8, 15, 85}, {22, 18, 125}, {40, 20, 160}};
  const float ringYaw[] = {0, 12, 25, 35};
  for (int i = 0; i < 4; ++i) {
    GameObject* r = engine().CreateObject("Ring", courseRoot);
    r->transform().SetPositionAndRotation(ringAt[i], QuaternionG::Euler(0, ringYaw[i], 0));
    r->AddComponent<engine::HeliCheckpoint>();
  }
  auto* course = courseRoot->AddComponent<engine::HeliCourse>();
  courseRoot->SetActive(true);

  GameObject* heli = HelicopterBuilder::Create(engine(), "Heli", HeliLivery::Rescue);
  auto* h = heli->GetComponent<engine::HelicopterController>();
  GameObject* cam = engine().CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->farClipPlane = 800;
  auto* follow = cam->AddComponent<engine::HeliFollowCamera>();
  follow->target = heli;

  // Take off from the pad and head for the first ring, leaning into it.
  Steps(2, 0.02);
  h->body()->SetIsKinematic(false);
  h->inputFromActions = false;
  h->SetInput(1, 0, 0, 0);
  for (int i = 0; i < 400 && h->altitude() < 8.5f; ++i) Step(0.02);
  h->SetInput(0, 0.8f, 0, 0.1f);
  for (int i = 0; i < 70; ++i) Step(0.02);
  EXPECT_EQ(course->currentIndex(), 0) << "still short of the first ring";

  const std::string path = OutPath("heli_course.png");
  ASSERT_TRUE(render().Screenshot(path));
  const Frame f = Read();
  ASSERT_GT(f.width, 0);
  // Sky on top, grass at the bottom.
  const auto sky = f.Mean(0, 0, f.width, 30);
  const auto grass = f.Mean(0, f.height - 30, f.width, f.height);
  EXPECT_GT(sky[2], sky[0]);
  EXPECT_GT(grass[1], grass[2]);
  // Red of the helicopter and orange of the active ring somewhere mid-frame.
  int red = 0, orange = 0;
  for (int y = f.height / 5; y < f.height * 4 / 5; y += 2) {
    for (int x = f.width / 5; x < f.width * 4 / 5; x += 2) {
      const uint8_t* p = f.At(x, y);
      if (p[0] > 140 && p[1] < 70 && p[2] < 70) ++red;
      if (p[0] > 200 && p[1] > 110 && p[1] < 200 && p[2] < 90) ++orange;
    }
  }
  EXPECT_GT(red, 200);
  EXPECT_GT(orange, 50);

  // A close three-quarter view of the model itself.
  follow->SetEnabled(false);
  const Vector3G at = heli->transform().position() + Vector3G(0, 1.6f, 0);
  cam->transform().SetPosition(at + heli->transform().rotation() * Vector3G(7.5f, 2.0f, 7.5f));
  cam->transform().LookAt(at);
  Step(0.02);
  ASSERT_TRUE(render().Screenshot(OutPath("heli_model.png")));

  // The finish ring, once it is the one to fly through.
  for (int i = 0; i < 3; ++i) course->current()->Activate(nullptr);
  ASSERT_EQ(course->currentIndex(), 3);
  cam->transform().SetPosition(ringAt[3] + QuaternionG::Euler(0, ringYaw[3], 0) * Vector3G(-6, 1, -16));
  cam->transform().LookAt(ringAt[3]);
  Step(0.02);
  ASSERT_TRUE(render().Screenshot(OutPath("heli_finish.png")));
}

}  // namespace

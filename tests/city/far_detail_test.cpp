// The city's chunks and their far versions in an engine that draws: fewer
// triangles in the same sub-mesh slots (two at night: the lit one, and the
// glow with the baked facades), the night's lit windows kept, and a frame
// over the town drawing fewer triangles with them than without.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "career/city/city_builder.h"
#include "career/city/city_mesh_kit.h"
#include "career/city/register_city_components.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "render/gl_fixture.h"

namespace {

using engine::GameObject;

class FarDetailTest : public GlFixture {
protected:
  void SetUp() override {
    RegisterCityComponents();
    GlFixture::SetUp();
    if (IsSkipped()) return;
    engine().AddService(std::make_unique<engine::PhysicsWorld>());  // for the city's colliders
  }
  CityBuilder* MakeCity(CityLookKind look) {
    GameObject* o = engine().CreateObject("City");
    o->SetActive(false);
    auto* b = o->AddComponent<CityBuilder>();
    b->look = look;
    o->SetActive(true);
    Step(1.0 / 60);
    return b;
  }
  // Lit windows or lamp heads in the unlit sub-mesh: colours far brighter
  // than the night's baked walls.
  static bool Glows(const engine::Mesh& m) {
    if (m.subMeshCount() <= CityMeshKit::kGlow) return false;
    const engine::SubMesh sm = m.subMesh(CityMeshKit::kGlow);
    for (uint32_t i = sm.indexStart; i < sm.indexStart + sm.indexCount; ++i) {
      const engine::Color& c = m.colors[m.indices[i]];
      if (c.r > 0.7f && c.g > 0.55f) return true;
    }
    return false;
  }
  static std::vector<engine::MeshRenderer*> Chunks(CityBuilder* city) {
    std::vector<engine::MeshRenderer*> renderers;
    city->gameObject()->GetComponentsInChildren(renderers, true);
    return renderers;
  }
};

TEST_F(FarDetailTest, ChunksHaveCheaperFarVersionsThatKeepTheNightWindows) {
  for (CityLookKind look : {CityLookKind::Day, CityLookKind::Night}) {
    CityBuilder* city = MakeCity(look);
    ASSERT_TRUE(city->built());
    EXPECT_GT(city->farChunkCount(), city->chunkCount() / 4);
    int withFar = 0, glowing = 0;
    for (engine::MeshRenderer* r : Chunks(city)) {
      if (!r->farMesh) continue;
      ++withFar;
      const engine::Mesh& full = *r->mesh();
      const engine::Mesh& far = *r->farMesh;
      EXPECT_EQ(r->farDistance, CityBuilder::kDefaultFarDetailDistance);
      EXPECT_LE(far.triangleCount() * 10, full.triangleCount() * 9) << full.name;
      EXPECT_LE(far.subMeshCount(), full.subMeshCount()) << full.name;
      EXPECT_LE(static_cast<size_t>(full.subMeshCount()), r->sharedMaterials().size()) << full.name;
      EXPECT_LE(static_cast<size_t>(far.subMeshCount()), r->sharedMaterials().size()) << full.name;
      glowing += Glows(far) ? 1 : 0;
      if (look == CityLookKind::Night && Glows(full)) EXPECT_TRUE(Glows(far)) << full.name << ": its lights went out afar";
    }
    EXPECT_EQ(withFar, city->farChunkCount());
    if (look == CityLookKind::Night) EXPECT_GT(glowing, withFar / 2);
    engine().Destroy(city->gameObject());
    Step(1.0 / 60);
  }

  GameObject* o = engine().CreateObject("Plain city");
  o->SetActive(false);
  auto* plain = o->AddComponent<CityBuilder>();
  plain->farDetailDistance = 0.0f;
  o->SetActive(true);
  Step(1.0 / 60);
  EXPECT_GT(plain->chunkCount(), 0);
  EXPECT_EQ(plain->farChunkCount(), 0);
}

TEST_F(FarDetailTest, AViewOverTheTownDrawsFewerTrianglesWithTheFarVersions) {
  CityBuilder* city = MakeCity(CityLookKind::Day);
  ASSERT_TRUE(city->built());
  // From outside a corner of the town, high up, looking across it: most
  // blocks are more than 150 m away.
  GameObject* eye = engine().CreateObject("Eye");
  eye->transform().SetPosition({-120, 60, -120});
  eye->transform().SetEulerAngles({20, 45, 0});
  eye->AddComponent<engine::Camera>();
  Step(1.0 / 60);  // the builder fits the camera's far plane to the view distance
  Step(1.0 / 60);
  const int withFar = render().stats().triangles;
  for (engine::MeshRenderer* r : Chunks(city)) r->farDistance = 0.0f;
  Step(1.0 / 60);
  const int full = render().stats().triangles;
  EXPECT_GT(withFar, 0);
  EXPECT_LT(withFar, full * 9 / 10) << "the far chunks were drawn in full";
}

}  // namespace

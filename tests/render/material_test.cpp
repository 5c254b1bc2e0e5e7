// Materials: named properties, sharing between renderers, per-renderer
// copies, copying properties, and what the shader name means for drawing.

#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register_render_components.h"
#include "test_support/engine_fixture.h"

using engine::Color;
using engine::Material;

namespace {

TEST(MaterialTest, NamedFloatsColoursAndTextureOffsets) {
  Material m("Custom/Matcap Emission");
  // A property exists only once it has been set. Reading a missing float gives 0, so HasProperty
  // is what tells unset from zero.
  EXPECT_FALSE(m.HasProperty("_EmissionSlider"));
  EXPECT_EQ(m.GetFloat("_EmissionSlider"), 0.0f);
  m.SetFloat("_EmissionSlider", 0.25f);
  m.SetFloat("_EmissionSlider", 0.75f);
  EXPECT_TRUE(m.HasProperty("_EmissionSlider"));
  EXPECT_EQ(m.GetFloat("_EmissionSlider"), 0.75f);
  // The second SetFloat replaced the value instead of adding another entry.
  EXPECT_EQ(m.floats().size(), 1u);

  // _Color and _EmissionColor are the material's own colours.
  m.SetColor("_Color", Color::Red());
  EXPECT_EQ(m.color, Color::Red());
  m.emissionColor = Color(0.2f, 0.4f, 0.8f);
  // Checked in the other direction: the field is written and the named lookup reads it, so there
  // is one stored value and not two to keep in step.
  EXPECT_EQ(m.GetColor("_EmissionColor"), Color(0.2f, 0.4f, 0.8f));
  m.SetColor("_Tint", Color::Green());
  EXPECT_TRUE(m.HasProperty("_Tint"));
  EXPECT_EQ(m.GetColor("_Tint"), Color::Green());
  // A missing colour reads as black, while a missing texture scale further down reads as (1, 1),
  // which leaves the texture at its natural size.
  EXPECT_EQ(m.GetColor("_Missing"), Color::Black());

  m.SetTextureOffset("_MainTex", engine::Vector2(0.5f, -2.0f));
  // _MainTex is backed by the material's own fields, whereas _Other is kept by name.
  EXPECT_EQ(m.mainTextureOffset, engine::Vector2(0.5f, -2.0f));
  EXPECT_EQ(m.GetTextureOffset("_MainTex"), engine::Vector2(0.5f, -2.0f));
  m.SetTextureScale("_MainTex", engine::Vector2(1, 4));
  EXPECT_EQ(m.mainTextureScale, engine::Vector2(1, 4));
  EXPECT_EQ(m.GetTextureScale("_Other"), engine::Vector2(1, 1));
  m.SetTextureOffset("_Other", engine::Vector2(3, 4));
  EXPECT_EQ(m.GetTextureOffset("_Other"), engine::Vector2(3, 4));
}

TEST(MaterialTest, EmissionSliderScalesEmission) {
  Material m;
  m.emissionColor = Color(1, 0.5f, 0);
  // Without the slider the emission is at full strength, although GetFloat would return 0 for it.
  // The calculation therefore has to ask whether the property exists and not simply multiply by
  // the value.
  EXPECT_EQ(m.effectiveEmission(), Color(1, 0.5f, 0));
  m.SetFloat("_EmissionSlider", 0.5f);
  EXPECT_EQ(m.effectiveEmission(), Color(0.5f, 0.25f, 0));
}

TEST(MaterialTest, CopyPropertiesFromTakesEverythingButTheName) {
  Material a("Custom/Vesk/BlendShader(Emission)", Color::Blue());
  a.name = "night";
  a.SetFloat("_Blend", 1.0f);
  a.mainTextureOffset = engine::Vector2(0, 0.5f);
  a.mainTexture = engine::TextureLibrary::Get("builtin:checker");
  Material b;
  b.name = "road";
  b.SetFloat("_Old", 3.0f);
  // Replaces the target's properties and does not merge them, so _Old is gone afterwards. The
  // texture is shared by pointer, not duplicated.
  b.CopyPropertiesFrom(a);
  EXPECT_EQ(b.name, "road");
  EXPECT_EQ(b.shaderName, "Custom/Vesk/BlendShader(Emission)");
  EXPECT_EQ(b.color, Color::Blue());
  EXPECT_EQ(b.GetFloat("_Blend"), 1.0f);
  EXPECT_FALSE(b.HasProperty("_Old"));
  EXPECT_EQ(b.mainTexture, a.mainTexture);
  EXPECT_EQ(b.mainTextureOffset, engine::Vector2(0, 0.5f));
  // Source and target are one object here, a risky case for a copy that also drops the target's
  // old properties. Only the name is checked afterwards.
  b.CopyPropertiesFrom(b);  // harmless
  EXPECT_EQ(b.name, "road");
}

TEST(MaterialTest, ShaderNameChoosesLitOrUnlit) {
  // The Unlit and Skybox families ignore lights. The custom, legacy and standard names in the
  // table stay lit.
  const std::pair<const char*, bool> cases[] = {
      {"Standard", false}, {"Custom/Matcap Emission", false}, {"Unlit/Color", true},
      {"Unlit/Texture", true}, {"Skybox/Gradient", true}, {"Legacy Shaders/Diffuse", false}};
  for (const auto& [name, unlit] : cases) EXPECT_EQ(Material(name).unlit(), unlit) << name;
}

TEST(MaterialLibraryTest, NamedMaterialsAreShared) {
  auto m = std::make_shared<Material>();
  // Adding also writes the library key into the material's own name, which was not set before.
  engine::MaterialLibrary::Add("TestShared", m);
  EXPECT_EQ(m->name, "TestShared");
  EXPECT_EQ(engine::MaterialLibrary::Get("TestShared"), m);
  // The library is static and outlives the test, so the entry is taken out again.
  engine::MaterialLibrary::Remove("TestShared");
  EXPECT_FALSE(engine::MaterialLibrary::Get("TestShared"));
  EXPECT_TRUE(engine::MaterialLibrary::Default());
}

class RendererMaterialTest : public EngineFixture {
protected:
  // The renderer gets a mesh but no material, so tests start with empty material slots.
  engine::MeshRenderer* MakeRenderer(const char* name) {
    auto* o = engine().CreateObject(name);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->SetMesh("box");
    return r;
  }
};

TEST_F(RendererMaterialTest, OneEditOfASharedMaterialReachesEveryUser) {
  auto shared = std::make_shared<Material>("Standard", Color::White());
  auto* a = MakeRenderer("A");
  auto* b = MakeRenderer("B");
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);
  // sharedMaterial() hands out the shared object itself, so an edit through A is an edit for B as
  // well.
  a->sharedMaterial()->color = Color::Red();
  EXPECT_EQ(b->sharedMaterial()->color, Color::Red());
  EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
}

TEST_F(RendererMaterialTest, MaterialGivesThisRendererItsOwnCopy) {
  auto shared = std::make_shared<Material>("Standard", Color::White());
  shared->name = "Body";
  auto* a = MakeRenderer("A");
  auto* b = MakeRenderer("B");
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);
  // The first call to material() clones the shared material and puts the clone in A's slot. Use it
  // to change one renderer, and sharedMaterial() to change all users.
  Material* own = a->material();
  ASSERT_NE(own, shared.get());
  EXPECT_EQ(own->name, "Body (Instance)");
  own->color = Color::Green();
  EXPECT_EQ(a->material(), own) << "the copy is made once";
  EXPECT_EQ(shared->color, Color::White());
  EXPECT_EQ(b->sharedMaterial()->color, Color::White());
  EXPECT_EQ(a->sharedMaterial().get(), own) << "the renderer now draws with its copy";
  // Swapping in a shared material drops the copy; the next material() copies it.
  a->SetSharedMaterial(shared);
  EXPECT_EQ(a->sharedMaterial(), shared);
  // Compared with the shared material and not with own: the old copy may be freed by now, and a
  // new one could land at the same address.
  EXPECT_NE(a->material(), shared.get());
}

TEST_F(RendererMaterialTest, MaterialOfAnEmptySlotCopiesTheDefault) {
  auto* a = MakeRenderer("A");
  EXPECT_FALSE(a->sharedMaterial());
  // Asking for slot 2 of a renderer without materials grows the list to three, slots 0 to 2.
  Material* m = a->material(2);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(a->materialCount(), 3);
  EXPECT_EQ(m->color, engine::MaterialLibrary::Default()->color);
  // It has to be a copy, or editing this renderer's material would change the default for
  // everything else that uses it.
  EXPECT_NE(m, engine::MaterialLibrary::Default().get());
  // A negative slot gives null and creates nothing to edit.
  EXPECT_EQ(a->material(-1), nullptr);
}

}  // namespace

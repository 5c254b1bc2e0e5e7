// The day and night dressing: material swaps of the environment, the
// vehicle's colour set, and a win hiding the town.

#include <gtest/gtest.h>

#include "career/envirnment_controller.h"
#include "engine/base/log.h"
#include "career_fixture.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace {

// Tests how the scenery and vehicle change their look at run time. The first two tests build small
// objects of their own on the fixture's engine, while the last opens a real level and wins it. The
// colour test steers the component through two globals, the chosen colour and day or night, which
// have to be set before the object is switched on because that is when they are read.
class EnvironmentTest : public CareerFixture {};

TEST_F(EnvironmentTest, ChangeMaterialSwapsAtOnceOrBlendsInAndIgnoresAnIndexItHasNot) {
  engine::GameObject* o = engine().CreateObject("Env");
  auto* env = o->AddComponent<EnvirnmentController>();
  engine::GameObject* wall = engine().CreateObject("Wall");
  auto* r = wall->AddComponent<engine::MeshRenderer>();
  auto before = std::make_shared<engine::Material>("Standard");
  r->SetSharedMaterial(before);
  auto plain = std::make_shared<engine::Material>("Standard");
  auto blend = std::make_shared<engine::Material>(EnvirnmentController::kBlendShader);
  // Starts away from 0, so the later check proves that the change resets the blend before
  // animating it.
  blend->SetFloat("_Blend", 0.7f);
  // Both entries aim at the same renderer, so the material it shows tells which entry was applied
  // last.
  env->replacing = {ReplaceMeshMaterial{r, plain, 5.0f}, ReplaceMeshMaterial{r, blend, 2.0f}};

  env->ChangeMaterial(2);  // beyond the list
  env->ChangeMaterial(-1);
  EXPECT_EQ(r->sharedMaterial(), before);

  env->ChangeMaterial(0);  // another shader: swapped at once, nothing animated
  EXPECT_EQ(r->sharedMaterial(), plain);
  EXPECT_FLOAT_EQ(plain->GetFloat("_Blend"), 0.0f);

  env->ChangeMaterial(1);  // the blend shader: from 0 up to 1 over its time
  EXPECT_EQ(r->sharedMaterial(), blend);
  EXPECT_FLOAT_EQ(blend->GetFloat("_Blend"), 0.0f);
  // 1.0 s of the 2.0 s blend gives 0.5, with some room for whole frames.
  Seconds(1.0);
  EXPECT_NEAR(blend->GetFloat("_Blend"), 0.5f, 0.05f);
  // 2.1 s in all: the value stops at exactly 1 instead of running on to 1.05.
  Seconds(1.1);
  EXPECT_FLOAT_EQ(blend->GetFloat("_Blend"), 1.0f);
}

TEST_F(EnvironmentTest, TheVehiclesColourSetRepaintsSharedMaterialsByDayOrNight) {
  auto paint = std::make_shared<engine::Material>("Standard", engine::Color::White());
  auto dayRed = std::make_shared<engine::Material>("Standard", engine::Color(1, 0, 0, 1));
  auto dayBlue = std::make_shared<engine::Material>("Standard", engine::Color(0, 0, 1, 1));
  auto nightBlue = std::make_shared<engine::Material>("Standard", engine::Color(0, 0, 0.3f, 1));
  engine::GameObject* o = engine().CreateObject("Truck paint");
  // Inactive while being set up, so that nothing is painted before the list and the globals are
  // filled in.
  o->SetActive(false);
  auto* c = o->AddComponent<ChangeMaterialTexture>();
  // The material to repaint, then its day colours, then its night colours. Index 1 picks dayBlue
  // by day and nightBlue by night.
  c->changeMaterial = {MaterialChanged{{paint}, {dayRed, dayBlue}, {nightBlue, nightBlue}}};
  constant::selectedtexurecolor = 1;
  constant::additiveSceneDayNightIndex = constant::kDayScene;
  o->SetActive(true);
  // Read from the paint material itself: its colour is changed in place, so whatever shares it
  // changes too.
  EXPECT_FLOAT_EQ(paint->color.b, 1.0f);
  EXPECT_FLOAT_EQ(paint->color.r, 0.0f);
  o->SetActive(false);
  constant::additiveSceneDayNightIndex = constant::kNightScene;
  o->SetActive(true);
  EXPECT_FLOAT_EQ(paint->color.b, 0.3f);
  // A colour the set has not: left as it is, with a warning (no reading past the list).
  o->SetActive(false);
  constant::selectedtexurecolor = 5;
  engine::LogCapture cap;
  o->SetActive(true);
  EXPECT_FLOAT_EQ(paint->color.b, 0.3f);
  EXPECT_EQ(cap.Count(engine::LogLevel::Warning), 1);
}

TEST_F(EnvironmentTest, AWinHidesTheTown) {
  StartLevel(1, 6);
  gameplay()->OkBtnPressed();
  Seconds(0.5);
  ASSERT_NE(GameManager::instance()->envirnmentconroller.get(), nullptr) << "the day scene registered";
  engine::GameObject* town = GameManager::instance()->envirnmentconroller->Envirnment.get();
  ASSERT_NE(town, nullptr);
  // The town must be visible first, or finding it hidden after the win would prove nothing.
  EXPECT_TRUE(town->activeInHierarchy());
  gameplay()->winGame();
  EXPECT_FALSE(town->activeInHierarchy());
  EXPECT_TRUE(Shown(gameplay()->particles)) << "confetti";
}

}  // namespace

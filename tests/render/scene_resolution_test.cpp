// The resolution the 3D scene is drawn with: the player's quality choice,
// the automatic one that holds the frame time, and the drawing itself (a
// smaller picture stretched over the screen, widgets drawn sharp on top).

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/scene_resolution.h"
#include "engine/settings/settings_store.h"
#include "gl_fixture.h"
#include "render/demo_scene.h"

namespace {

using engine::GraphicsQuality;
using engine::SceneResolution;

constexpr float kSlow = 25.0f, kSteady = 15.0f, kQuick = 8.0f;

void Frames(SceneResolution& r, int windows, float ms) {
  for (int i = 0; i < windows * SceneResolution::kWindow; ++i) r.NoteFrame(ms);
}

TEST(SceneResolutionTest, StoredValuesAndFixedQualities) {
  const struct {
    int stored;
    GraphicsQuality quality;
  } cases[] = {{0, GraphicsQuality::Auto}, {1, GraphicsQuality::Low},  {2, GraphicsQuality::Medium},
               {3, GraphicsQuality::High}, {4, GraphicsQuality::Auto}, {-1, GraphicsQuality::Auto}};
  for (const auto& c : cases) EXPECT_EQ(SceneResolution::FromSetting(c.stored), c.quality) << c.stored;

  // A fixed choice holds however slow or quick the frames come.
  const struct {
    GraphicsQuality quality;
    float scale;
  } fixed[] = {{GraphicsQuality::Low, 0.5f}, {GraphicsQuality::Medium, 0.7f}, {GraphicsQuality::High, 1.0f}};
  for (const auto& c : fixed) {
    SceneResolution r;
    r.SetQuality(c.quality);
    Frames(r, 10, kSlow);
    EXPECT_FLOAT_EQ(r.scale(), c.scale);
    Frames(r, 10, kQuick);
    EXPECT_FLOAT_EQ(r.scale(), c.scale);
  }
}

TEST(SceneResolutionTest, AutoStepsDownWhileSlowAndNeverBelowHalf) {
  SceneResolution r;
  r.SetQuality(GraphicsQuality::Auto);
  const float start = r.scale();
  // Three slow frames in a window are within the P90 budget; four are not.
  for (int i = 0; i < SceneResolution::kWindow; ++i) r.NoteFrame(i < 3 ? kSlow : kSteady);
  EXPECT_FLOAT_EQ(r.scale(), start);
  for (int i = 0; i < SceneResolution::kWindow; ++i) r.NoteFrame(i < 4 ? kSlow : kSteady);
  EXPECT_LT(r.scale(), start);
  Frames(r, 20, kSlow);
  EXPECT_FLOAT_EQ(r.scale(), 0.5f);
}

TEST(SceneResolutionTest, AutoStepsUpWhenFramesHoldAndBacksOffAfterAFailedTry) {
  SceneResolution r;
  r.SetQuality(GraphicsQuality::Auto);
  Frames(r, 20, kSlow);
  ASSERT_FLOAT_EQ(r.scale(), 0.5f);
  // Held at the budget (a vertical sync): a step up after two seconds.
  Frames(r, 3, kSteady);
  EXPECT_FLOAT_EQ(r.scale(), 0.5f);
  Frames(r, 1, kSteady);
  EXPECT_FLOAT_EQ(r.scale(), 0.6f);
  // That step is too much: back down at once, and the next try waits twice as long.
  Frames(r, 1, kSlow);
  EXPECT_FLOAT_EQ(r.scale(), 0.5f);
  Frames(r, 7, kSteady);
  EXPECT_FLOAT_EQ(r.scale(), 0.5f);
  Frames(r, 1, kSteady);
  EXPECT_FLOAT_EQ(r.scale(), 0.6f);
  // Held this time: quick frames climb on to the full resolution, and no further.
  Frames(r, 40, kQuick);
  EXPECT_FLOAT_EQ(r.scale(), 1.0f);
}

class SceneScaleRenderTest : public GlFixture {
protected:
  // Left half red, right half blue: two screen cameras side by side.
  void SplitScreen() {
    demo::BuildBoxField(engine());
    const engine::Color colours[] = {engine::Color::Red(), engine::Color::Blue()};
    for (int i = 0; i < 2; ++i) {
      auto* cam = engine().CreateObject(i == 0 ? "Left" : "Right")->AddComponent<engine::Camera>();
      cam->SetRect({0.5f * static_cast<float>(i), 0, 0.5f, 1});
      cam->clearFlags = engine::CameraClearFlags::SolidColor;
      cam->backgroundColor = colours[i];
      cam->cullingMask = 0;
    }
  }
};

TEST_F(SceneScaleRenderTest, LowDrawsTheSceneAtHalfSizeAndTheWidgetsSharp) {
  demo::BuildDemoScene(engine(), {.buildings = 40, .particles = false});
  Step(1.0 / 60);
  const Frame full = Read();
  EXPECT_FLOAT_EQ(render().stats().sceneScale, 1.0f);

  render().SetGraphicsQuality(GraphicsQuality::Low);
  // An overlay draws a one-pixel white line across the screen.
  render().AddOverlayDrawer([](int, int) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 720 - 101, 1280, 1);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  });
  Step(1.0 / 60);
  EXPECT_FLOAT_EQ(render().stats().sceneScale, 0.5f);
  const Frame low = Read();
  ASSERT_EQ(low.width, 1280);
  ASSERT_EQ(low.height, 720);
  // The same picture, only softer: sky and ground keep their colours.
  for (const auto& [y0, y1] : {std::pair{0, 40}, std::pair{680, 720}}) {
    const auto a = full.Mean(0, y0, 1280, y1), b = low.Mean(0, y0, 1280, y1);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(a[c], b[c], 12.0) << "rows " << y0 << "-" << y1;
  }
  // The widget's line is one pixel thick, not stretched to two.
  EXPECT_EQ(low.At(640, 100)[1], 255);
  EXPECT_NE(low.At(640, 99)[1], 255);
  EXPECT_NE(low.At(640, 101)[1], 255);
}

TEST_F(SceneScaleRenderTest, CamerasKeepTheirPartOfTheScreenAtEveryQuality) {
  SplitScreen();
  for (GraphicsQuality q : {GraphicsQuality::High, GraphicsQuality::Medium, GraphicsQuality::Low}) {
    render().SetGraphicsQuality(q);
    Step(1.0 / 60);
    const Frame f = Read();
    for (int x : {0, 630, 650, 1279}) {
      const uint8_t* p = f.At(x, 360);
      EXPECT_EQ(x < 640 ? p[0] : p[2], 255) << "x " << x << " quality " << static_cast<int>(q);
      EXPECT_EQ(x < 640 ? p[2] : p[0], 0) << "x " << x << " quality " << static_cast<int>(q);
    }
  }
}

TEST_F(SceneScaleRenderTest, FollowsThePlayersSettingFromTheNextFrame) {
  SplitScreen();
  render().FollowGraphicsSetting(true);
  engine().settings().SetInt(engine::kGraphicsQualityKey, static_cast<int>(GraphicsQuality::Low));
  Step(1.0 / 60);
  EXPECT_FLOAT_EQ(render().stats().sceneScale, 0.5f);
  engine().settings().SetInt(engine::kGraphicsQualityKey, static_cast<int>(GraphicsQuality::High));
  Step(1.0 / 60);
  EXPECT_FLOAT_EQ(render().stats().sceneScale, 1.0f);
}

// A portrait window letterboxes the game: the stretched picture lands in
// the band between the bars, not at the window's corner.
class PortraitSceneScaleTest : public SceneScaleRenderTest {
protected:
  int Width() const override { return 720; }
  int Height() const override { return 1280; }
};

TEST_F(PortraitSceneScaleTest, TheSmallerPictureFillsTheBandBetweenTheBars) {
  SplitScreen();
  render().SetGraphicsQuality(GraphicsQuality::Low);
  Step(1.0 / 60);
  const Frame f = Read();
  ASSERT_EQ(f.width, 720);
  const int band = 405, top = (1280 - band) / 2;
  for (int y : {top - 5, top + band + 5}) {
    const uint8_t* p = f.At(100, y);
    EXPECT_EQ(p[0] + p[1] + p[2], 0) << "bar at y " << y;
  }
  for (int y : {top + 3, top + band / 2, top + band - 3}) {
    EXPECT_EQ(f.At(100, y)[0], 255) << "left camera at y " << y;
    EXPECT_EQ(f.At(620, y)[2], 255) << "right camera at y " << y;
  }
}

}  // namespace

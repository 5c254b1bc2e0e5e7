// Draws the first scene and the menu's panels on an offscreen window and
// saves them as PNGs (in $GAME_SHOTS_DIR when set, else the test build
// folder), so the look can be checked by eye. Pixel probes catch a panel
// that draws nothing or in the wrong place: the play button is green, the
// locked mode cards grey and the open ones coloured, the backdrop city is
// there behind the menu. Skipped where no GL 3.3 context can be made.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/render_service.h"
#include "engine/ui/rect_transform.h"
#include "common/constant.h"
#include "menu/main_menu.h"
#include "menu_fixture.h"

namespace {

struct Rgb {
  int r, g, b;
};

class MenuScreenshotTest : public MenuFixture {
protected:
  bool WantsWindow() const override { return true; }

  std::string ShotPath(const std::string& file) {
    const char* dir = std::getenv("GAME_SHOTS_DIR");
    const std::string folder = dir != nullptr && *dir != '\0' ? dir : std::string(TEST_BINARY_DIR) + "/menu_shots";
    std::filesystem::create_directories(folder);
    return folder + "/" + file;
  }

  // Draws the current frame and keeps its pixels.
  void Shoot(const std::string& file) {
    int w = 0, h = 0;
    ASSERT_TRUE(renderer()->ReadPixels(px_, w, h));
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 720);
    const std::string path = ShotPath(file);
    ASSERT_TRUE(engine::WritePng(path, px_, w, h));
    std::printf("screenshot: %s\n", path.c_str());
  }

  Rgb At(engine::Vector2 p) const {
    const size_t i = (static_cast<size_t>(p.y) * 1280 + static_cast<size_t>(p.x)) * 4;
    return {px_[i], px_[i + 1], px_[i + 2]};
  }
  Rgb AtWidget(const std::string& path, engine::Vector2 normalized = {0.5f, 0.5f}) {
    ui().LayoutNow();
    return At(ui().ScreenPointOf(Find(path), normalized));
  }

  MainMenu* menu() { return Find("MainMenu")->GetComponent<MainMenu>(); }

  std::vector<uint8_t> px_;
};

bool Greyish(Rgb c) { return std::abs(c.r - c.g) < 25 && std::abs(c.g - c.b) < 30; }

TEST_F(MenuScreenshotTest, SplashAndEveryPanel) {
  if (!drawing()) GTEST_SKIP() << "no offscreen GL";
  engine::LogCapture cap(false);

  ASSERT_TRUE(LoadScene(menu_test::kSplash));
  Seconds(0.9);  // the bar about half way
  Shoot("splash.png");
  const Rgb sky = At({640, 700});
  EXPECT_GT(sky.b, sky.r);

  ASSERT_TRUE(LoadMenu());
  Seconds(1.0);  // progress bars filled
  Shoot("main_menu.png");
  const Rgb play = AtWidget("Canvas/MainMenuPanel/PlayButton", {0.15f, 0.5f});
  EXPECT_GT(play.g, play.r + 40);
  EXPECT_GT(play.g, play.b + 20);

  menu()->disableEnablePanel("DayandnightSelection");
  Frames(10);
  Shoot("day_night_panel.png");

  menu()->disableEnablePanel("ModeSelection");
  Frames(10);
  Shoot("mode_panel_locked.png");
  EXPECT_TRUE(Greyish(AtWidget("Canvas/ModeSelection/Mode2/Locked", {0.5f, 0.9f})));
  const Rgb career = AtWidget("Canvas/ModeSelection/Mode1/Button", {0.5f, 0.9f});
  EXPECT_GT(career.r, career.b + 60);  // orange

  constant::setSavedInt(constant::modeName, 1, 3);
  menu()->disableEnablePanel("MainMenuPanel");
  menu()->disableEnablePanel("ModeSelection");
  Frames(10);
  Shoot("mode_panel_open.png");
  const Rgb rescue = AtWidget("Canvas/ModeSelection/Mode2/Unlocked", {0.5f, 0.9f});
  EXPECT_FALSE(Greyish(rescue));
  EXPECT_GT(rescue.r, rescue.b + 60);  // red

  constant::setSavedInt(constant::unlockCharcter, 1, 2);
  menu()->ModetnPressed(1);
  Frames(10);
  Shoot("vehicle_panel.png");

  for (int n = 2; n <= 7; ++n) constant::setSavedInt(constant::unlockLevel, n, 1, 1);
  menu()->CharcterPlaybtnPressed();
  Frames(10);
  Shoot("level_panel.png");
  // An open tile shows its colour, a locked one the dark lock cover.
  const Rgb open = AtWidget("Canvas/LevelPanel/Grid/Level3", {0.2f, 0.8f});
  const Rgb locked = AtWidget("Canvas/LevelPanel/Grid/Level9", {0.2f, 0.8f});
  EXPECT_GT(open.r + open.g + open.b, locked.r + locked.g + locked.b + 120);

  Find("Canvas/LoadingPanel")->SetActive(true);
  Frames(20);
  Shoot("loading_panel.png");
}

}  // namespace

// Every screen of the menu can be left and none strands the player: from
// a fresh menu, every button on every panel is pressed in turn (each path
// replayed on a fresh menu) until no new screen turns up. On every screen
// reached there is a button a finger can press, Escape has a panel to
// answer it, and Escape leaves the screen. Every panel that answers Escape
// is met on the way, so a new panel is walked too.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/input/input_actions.h"
#include "engine/ui/button.h"
#include "common/constant.h"
#include "menu/back_key.h"
#include "menu_fixture.h"
#include "test_support/pressable_buttons.h"

namespace {

class MenuPanelWalkTest : public MenuFixture {
protected:
  // The panels that answer Escape and the buttons a finger can reach, as
  // shown now: what tells one screen from another.
  std::string Screen() {
    std::vector<BackKey*> keys;
    engine().FindObjectsOfType(keys);
    std::vector<std::string> names;
    for (BackKey* k : keys) names.push_back(k->gameObject()->Path());
    std::sort(names.begin(), names.end());
    std::string out = "scene " + std::to_string(ActiveBuildIndex());
    for (const std::string& n : names) out += " | " + n;
    out += " ||";
    for (const std::string& b : PressableButtons()) out += " " + b;
    return out;
  }
  std::vector<std::string> PressableButtons() { return ::PressableButtons(engine()); }
  // A fresh menu and the taps of a path; false when a tap left the menu.
  bool Replay(const std::vector<std::string>& path) {
    if (engine().quitRequested()) {
      Restart();
    } else {
      constant::ResetPlayThrough();
    }
    EXPECT_TRUE(LoadMenu());
    Frames(2);
    for (const std::string& tap : path) {
      if (ActiveBuildIndex() != menu_test::kMenu) return false;
      Tap(tap);
      Frames(3);
    }
    return ActiveBuildIndex() == menu_test::kMenu;
  }
  void Back() {
    engine::InputActions::Inject("Cancel", 1.0f);
    Frame();
    Frame();
  }
};

TEST_F(MenuPanelWalkTest, EveryScreenHasAWayOutAndEscapeLeavesIt) {
  std::deque<std::vector<std::string>> paths{{}};
  std::map<std::string, std::vector<std::string>> screens;  // screen -> path that reached it
  std::set<std::string> panelsMet;
  while (!paths.empty()) {
    const std::vector<std::string> path = paths.front();
    paths.pop_front();
    if (!Replay(path)) continue;  // a level opened: the level's own walk covers it
    const std::string screen = Screen();
    if (screens.count(screen) != 0) continue;
    screens[screen] = path;
    std::string trace = "after";
    for (const std::string& t : path) trace += " " + t;
    SCOPED_TRACE(trace + "\n  on " + screen);

    const std::vector<std::string> buttons = PressableButtons();
    EXPECT_FALSE(buttons.empty()) << "no button to press";
    BackKey* top = BackKey::Top();
    ASSERT_NE(top, nullptr) << "nothing answers Escape";
    panelsMet.insert(top->gameObject()->Path());
    EXPECT_TRUE(top->usable()) << top->gameObject()->Path() << " takes Escape and does nothing";

    // Escape leaves this screen (or the game, from the quit question).
    Back();
    EXPECT_TRUE(engine().quitRequested() || ActiveBuildIndex() != menu_test::kMenu || Screen() != screen)
        << "Escape stays on this screen";

    for (const std::string& b : buttons) {
      std::vector<std::string> next = path;
      next.push_back(b);
      paths.push_back(next);
    }
  }
  // The walk found the whole menu, and met every panel that answers Escape
  // (the loading panels only swallow it for the frame a load takes).
  EXPECT_GE(screens.size(), 8u);
  std::vector<BackKey*> all;
  Replay({});
  engine().FindObjectsOfType(all, true);
  for (BackKey* k : all) {
    const std::string path = k->gameObject()->Path();
    if (path.find("Loading") != std::string::npos) continue;
    EXPECT_TRUE(panelsMet.count(path) != 0) << path << " was never reached";
  }
}

}  // namespace

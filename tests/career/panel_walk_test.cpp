// Every screen of a level can be left and none strands the player: the
// start panel (with the controls on a first play), the driving screen, the
// pause panel and the settings and controls cards over it, a message, the
// tutorial, the result panels and the loading screens. On each there is a
// button a finger can press and a panel that answers Escape; Escape closes
// the card, pauses, resumes or leaves for the menu. Every panel of the
// level scene that answers Escape is met on the way.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "career/auto_typing.h"
#include "career_fixture.h"
#include "engine/input/input_actions.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "menu/back_key.h"
#include "test_support/pressable_buttons.h"

namespace {

class LevelPanelWalkTest : public CareerFixture {
protected:
  engine::UiSystem& ui() { return *engine().GetService<engine::UiSystem>(); }
  engine::GameObject* Find(const std::string& path) {
    engine::GameObject* found = nullptr;
    const size_t slash = path.find('/');
    engine().ForEachObject(
        [&](engine::GameObject* o) {
          if (o->parent() == nullptr && o->name() == path.substr(0, slash)) {
            found = o->Find(path.substr(slash + 1));
            return false;
          }
          return true;
        },
        true);
    return found;
  }
  bool Shown(const std::string& path) {
    engine::GameObject* o = Find(path);
    return o != nullptr && o->activeInHierarchy();
  }
  void Tap(const std::string& path) {
    engine::GameObject* o = Find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->activeInHierarchy()) << path;
    ui().LayoutNow();
    const engine::Vector2 p = ui().ScreenPointOf(o);
    ui().InjectPointer(5, p, engine::UiPointerPhase::Down);
    Frame();
    ui().InjectPointer(5, p, engine::UiPointerPhase::Up);
    Frames(2);
  }
  void Back() {
    engine::InputActions::Inject("Cancel", 1.0f);
    Frame();
    Frame();
  }
  // A button a finger can press now, and a panel that answers Escape.
  void CheckScreen(const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_FALSE(PressableButtons(engine()).empty()) << "no button to press";
    BackKey* top = BackKey::Top();
    ASSERT_NE(top, nullptr) << "nothing answers Escape";
    met_.insert(top->gameObject()->Path());
    EXPECT_TRUE(top->usable()) << top->gameObject()->Path();
  }
  std::set<std::string> met_;
};

TEST_F(LevelPanelWalkTest, EveryScreenHasAWayOutAndEscapeLeavesIt) {
  StartLevel(1, 1);
  ASSERT_TRUE(Shown("Canvas/StartPanel"));
  EXPECT_TRUE(Shown("Canvas/StartPanel/Controls"));  // the first play shows the controls
  CheckScreen("start panel");
  Back();  // pauses
  EXPECT_TRUE(Shown("Canvas/PausePanel"));
  CheckScreen("paused at the start");
  Back();
  EXPECT_FALSE(Shown("Canvas/PausePanel"));
  ASSERT_TRUE(Shown("Canvas/StartPanel"));

  Tap("Canvas/StartPanel/Card/Ok");
  ASSERT_FALSE(Shown("Canvas/StartPanel"));
  CheckScreen("driving screen");
  Back();
  ASSERT_TRUE(Shown("Canvas/PausePanel"));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  CheckScreen("pause panel");
  for (const char* card : {"Settings", "Controls"}) {
    SCOPED_TRACE(card);
    Tap(std::string("Canvas/PausePanel/Card/") + card);
    const std::string panel = std::string("Canvas/") + card + "Panel";
    ASSERT_TRUE(Shown(panel));
    CheckScreen(panel);
    Back();
    EXPECT_FALSE(Shown(panel));
    EXPECT_TRUE(Shown("Canvas/PausePanel"));
  }
  Back();  // resumes
  EXPECT_FALSE(Shown("Canvas/PausePanel"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);

  // A message in the box, then the tutorial card.
  GameManager::instance()->autotyping->SetObjectiveText("Get out and run to the door", 1);
  Frames(2);
  ASSERT_TRUE(Shown("Canvas/MessagePanel"));
  CheckScreen("message");
  Back();
  EXPECT_FALSE(Shown("Canvas/MessagePanel"));
  gameplay()->tutPanel->SetActive(true);
  CheckScreen("tutorial");
  Back();
  EXPECT_FALSE(Shown("Canvas/TutPanel"));

  // The result panels leave for the menu; the loading screen meanwhile
  // takes Escape and goes on.
  gameplay()->winGame();
  Frames(2);
  ASSERT_TRUE(Shown("Canvas/CompletePanel"));
  CheckScreen("level complete");
  Tap("Canvas/CompletePanel/Card/Restart");  // the level opens again at once
  Frames(5);
  EXPECT_FALSE(Shown("Canvas/CompletePanel"));
  EXPECT_TRUE(Shown("Canvas/StartPanel"));

  StartLevel(1, 1);
  EXPECT_FALSE(Shown("Canvas/StartPanel/Controls"));  // seen once is enough
  Tap("Canvas/StartPanel/Card/Ok");
  gameplay()->FailedGame();
  Frames(2);
  ASSERT_TRUE(Shown("Canvas/FailedPanel"));
  CheckScreen("level failed");
  Back();  // MENU
  Frames(5);
  EXPECT_EQ(engine().scenes().activeScene()->buildIndex(), 1);

  // Every panel of the level that answers Escape was on top at some point
  // (the loading screens only for the frames a load takes).
  StartLevel(1, 1);
  std::vector<BackKey*> all;
  engine().FindObjectsOfType(all, true);
  ASSERT_FALSE(all.empty());
  for (BackKey* k : all) {
    const std::string path = k->gameObject()->Path();
    if (path.find("Loading") != std::string::npos) continue;
    EXPECT_TRUE(met_.count(path) != 0) << path << " was never reached";
  }
}

}  // namespace

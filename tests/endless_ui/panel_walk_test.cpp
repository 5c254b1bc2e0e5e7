// Every screen of the endless scene can be left and none strands the
// player: the daily bonus, the map, the fuel shop and the not-enough-coins
// note, the rank rewards and the friends over them, the garage, the booster
// page, a run, its pause and its save-me panel. On each a finger can press a
// button (tapped through the widgets, as a finger would), and Escape (a
// phone's back key) closes the panel on top, steps back a page, pauses or
// resumes; on the save-me panel it ends the run and goes back to the map;
// on the map it leaves for the main menu. The timed stage break ends by
// itself.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "endless_ui/in_game_ui_page.h"
#include "endless_ui/map_page.h"
#include "endless_ui/popups_man.h"
#include "endless_ui/ui_daily_bonus_page.h"
#include "endless_ui/ui_garage_page.h"
#include "endless_ui/ui_manager.h"
#include "endless_ui/ui_world_item.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/input/input_service.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "progress/booster_manager.h"
#include "run/game_play.h"
#include "test_support/endless_scene_fixture.h"
#include "test_support/pressable_buttons.h"

namespace {

using S = GamePlay::GameplayStates;

class EndlessPanelWalkTest : public EndlessSceneFixture {
protected:
  void SetUp() override {
    EndlessSceneFixture::SetUp();
    MakeEngine(5).settings().DeleteKey(UIDailyBonusPage::kDayKey);  // the daily bonus is due
    LoadScene();
    if (HasFatalFailure()) return;
    // The loader's overlay goes once world 0 is ready.
    ASSERT_TRUE(Until([&] { return !Shown(engine_->Find("UI/Splash")); }, 10.0));
  }

  engine::GameObject* At(const std::string& path) { return engine_->Find("UI/" + path); }

  // A finger on the button: down, up, and a frame for what it does.
  void Tap(engine::GameObject* o) {
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(Shown(o)) << o->Path();
    auto* widgets = engine_->GetService<engine::UiSystem>();
    widgets->LayoutNow();
    const engine::Vector2 p = widgets->ScreenPointOf(o);
    engine::GameObject* hit = widgets->RaycastTopmost(p);
    ASSERT_TRUE(hit != nullptr && (hit == o || hit->IsChildOf(o))) << o->Path() << " is covered";
    widgets->InjectPointer(3, p, engine::UiPointerPhase::Down);
    Frame();
    widgets->InjectPointer(3, p, engine::UiPointerPhase::Up);
    Frame();
    Frame();
  }
  void Tap(engine::Component* c) { Tap(c != nullptr ? c->gameObject() : nullptr); }
  void Escape() {
    auto* input = engine_->GetService<engine::InputService>();
    input->InjectKey(engine::KeyCode::Escape, true);
    Frame();
    input->InjectKey(engine::KeyCode::Escape, false);
    Frame();
    Frame();
  }
  // A button a finger can press on this screen.
  void CheckScreen(const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_FALSE(PressableButtons(*engine_).empty()) << "no button to press";
    met_.insert(what);
  }
  void TapIntoRun() {
    Tap(ui->mapPage->WorldItems()[0]->playBuyBtn.get());
    Tap(ui->garagePage->playBtn.get());
    Tap(ui->getBoosterPage->PlayButton.get());
    ASSERT_TRUE(Until([&] { return ui->InGamePageActive(); }, 2.0));
    ASSERT_TRUE(Until([&] { return run->Gameplaystarted(); }, 6.0));
  }

  std::set<std::string> met_;
};

TEST_F(EndlessPanelWalkTest, EveryScreenHasAWayOutAndEscapeLeavesIt) {
  // Over the map on the first start of the day: the daily bonus.
  ASSERT_TRUE(Shown(ui->dailyBonusPage.get()));
  CheckScreen("daily bonus");
  Escape();  // collects it
  EXPECT_FALSE(Shown(ui->dailyBonusPage.get()));
  EXPECT_FALSE(ui->dailyBonusPage->BonusDue());
  ASSERT_EQ(ui->CurrentPage(), UIPages::Map);
  CheckScreen("map");

  // The pop-ups over the map: the fuel shop from the top bar, the note.
  Tap(At("TopBar/Fuel/Add"));
  ASSERT_TRUE(ui->popupsMan->PanelShown(PopupsMan::kFuelPanel));
  CheckScreen("fuel shop");
  Escape();
  EXPECT_FALSE(Shown(ui->popupsMan.get()));
  ui->ShowPurchaseScreen(PopupsMan::kCoinsPanel, true);
  Frame();
  ASSERT_TRUE(ui->popupsMan->PanelShown(PopupsMan::kCoinsPanel));
  CheckScreen("not enough coins");
  Escape();
  EXPECT_FALSE(Shown(ui->popupsMan.get()));

  // The rank rewards and the friends over them: Escape closes the top one.
  Tap(At("Map/Ranks"));
  ASSERT_TRUE(Shown(At("Ranks")));
  CheckScreen("ranks");
  Tap(At("Ranks/Friends"));
  ASSERT_TRUE(Shown(At("Ranks/FriendsPanel")));
  CheckScreen("friends");
  Escape();
  EXPECT_FALSE(Shown(At("Ranks/FriendsPanel")));
  EXPECT_TRUE(Shown(At("Ranks")));
  Escape();
  EXPECT_FALSE(Shown(At("Ranks")));
  EXPECT_EQ(ui->CurrentPage(), UIPages::Map);

  // The garage and the booster page step back a page each.
  Tap(ui->mapPage->WorldItems()[0]->playBuyBtn.get());
  ASSERT_EQ(ui->CurrentPage(), UIPages::Garage);
  CheckScreen("garage");
  Escape();
  EXPECT_EQ(ui->CurrentPage(), UIPages::Map);
  Tap(ui->mapPage->WorldItems()[0]->playBuyBtn.get());
  Tap(ui->garagePage->playBtn.get());
  ASSERT_EQ(ui->CurrentPage(), UIPages::BuyBooster);
  CheckScreen("booster page");
  Escape();
  EXPECT_EQ(ui->CurrentPage(), UIPages::Garage);
  Escape();
  EXPECT_EQ(ui->CurrentPage(), UIPages::Map);

  // A run: Escape pauses and resumes.
  page->stageBreakRefreshes = 0;  // no stage break until asked for below
  TapIntoRun();
  CheckScreen("in the run");
  Escape();
  ASSERT_TRUE(page->PausePanelShown());
  EXPECT_EQ(run->GameState(), S::Paused);
  CheckScreen("pause");
  Escape();
  EXPECT_FALSE(page->PausePanelShown());
  EXPECT_EQ(run->GameState(), S::Racing);

  // The stage break holds the run a few seconds and goes by itself.
  page->stageBreakRefreshes = 1;  // at the display's next refresh
  ASSERT_TRUE(Until([&] { return page->StageBreakShown(); }, 2.0));
  page->stageBreakRefreshes = 0;
  Escape();
  EXPECT_TRUE(page->StageBreakShown()) << "the break is not skipped";
  EXPECT_TRUE(Until([&] { return !page->StageBreakShown(); }, 8.0)) << "the stage break never ended";

  // Time up: the save-me panel; Escape ends the run, back on the map.
  run->SetGameplayTime(0.0f);
  ASSERT_TRUE(Until([&] { return page->SaveMePanelShown(); }, 30.0));
  CheckScreen("save me");
  Escape();
  EXPECT_FALSE(page->SaveMePanelShown());
  EXPECT_EQ(run->GameState(), S::Offgame);
  EXPECT_EQ(ui->CurrentPage(), UIPages::Map);
  EXPECT_FALSE(ui->InGamePageActive());

  // The map's Escape leaves for the main menu.
  Escape();
  Seconds(0.05);
  ASSERT_NE(engine_->scenes().activeScene(), nullptr);
  EXPECT_EQ(engine_->scenes().activeScene()->buildIndex(), engine_->scenes().BuildIndexOf("MainMenu"));
}

}  // namespace

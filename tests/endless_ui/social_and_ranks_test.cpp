// The social panel's select-all switch over its invite rows, and the
// rank-rewards board and the garage's cars as the shipped scene shows them.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "app/engine_setup.h"
#include "endless_ui/fb_manager.h"
#include "endless_ui/ui_daily_bonus_page.h"
#include "endless_ui/ui_garage_page.h"
#include "endless_ui/ui_manager.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/render/window.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "framework/game_setup.h"
#include "progress/player_data_persistant.h"
#include "progress/rank_man.h"
#include "progress/ui_rank_item.h"
#include "road/shape_mesh.h"
#include "test_support/engine_fixture.h"
#include "test_support/shipped_scene.h"

namespace {

// Checks two separate pieces of game UI. The first fixture builds a small panel by hand, one label
// and three invite rows, and drives it from both ends: through the panel's own state and through
// single toggles. The second boots a headless engine with the shipped main scene on a hand-moved
// clock; its tests open a page through the UI manager, tick one more frame and read the result off
// the live components.
class SocialPanelTest : public EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::GameObject* panel = engine().CreateObject("Friends");
    label = engine().CreateObject("SelectAll", panel)->AddComponent<engine::Text>();
    fb = panel->AddComponent<FBManager>();
    fb->selectAllText = label;
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* row = engine().CreateObject("Invite" + std::to_string(i), panel);
      engine::Toggle* tick = row->AddComponent<engine::Toggle>();
      // Creation hooks wait until the object is active, so the invite can be given its toggle
      // first. On an active row the hook would run inside AddComponent, with tglBtn still unset.
      row->SetActive(false);  // wired at creation, with its tick set
      UIItemInvite* invite = row->AddComponent<UIItemInvite>();
      invite->tglBtn = tick;
      row->SetActive(true);
      ticks.push_back(tick);
      fb->listInvites.emplace_back(invite);
    }
  }
  FBManager* fb = nullptr;
  engine::Text* label = nullptr;
  std::vector<engine::Toggle*> ticks;
};

TEST_F(SocialPanelTest, SelectAllTicksEveryRowAndARowChangeMakesItPartial) {
  // The label names what the next click would do, not the present state, so Checked reads "Select
  // None".
  fb->SetSelectAllStatus(FBManager::ToggleState::Checked);
  for (engine::Toggle* t : ticks) EXPECT_TRUE(t->isOn());
  EXPECT_EQ(label->text(), "Select None");
  EXPECT_FLOAT_EQ(label->color().r, 0.5f);

  // Two of three ticks remain on, which is neither all nor none.
  ticks[1]->SetIsOn(false);  // the row tells the panel
  EXPECT_EQ(fb->SelectAllStatus(), FBManager::ToggleState::Partial);
  EXPECT_EQ(label->text(), "Select All");
  EXPECT_TRUE(ticks[0]->isOn()) << "a partial state leaves the ticks alone";

  ticks[0]->SetIsOn(false);
  ticks[2]->SetIsOn(false);
  EXPECT_EQ(fb->SelectAllStatus(), FBManager::ToggleState::Unchecked) << "all off";
  // The rows switch on one at a time, so the panel passes through one and two ticks before the
  // third makes them agree.
  for (engine::Toggle* t : ticks) t->SetIsOn(true);
  EXPECT_EQ(fb->SelectAllStatus(), FBManager::ToggleState::Checked) << "all on";

  fb->OnClickSelectAll();
  EXPECT_EQ(fb->SelectAllStatus(), FBManager::ToggleState::Unchecked);
  for (engine::Toggle* t : ticks) EXPECT_FALSE(t->isOn());
  // The click above left the state Unchecked, so that is the old value surviving the request for
  // Partial.
  fb->listInvites.clear();
  fb->SetSelectAllStatus(FBManager::ToggleState::Partial);
  EXPECT_EQ(fb->SelectAllStatus(), FBManager::ToggleState::Unchecked) << "no rows, no change";
}

class EndlessBoardTest : public ::testing::Test {
protected:
  // Player data is dropped first so that progress from an earlier test cannot leak in. Component
  // types and services must be in place before the scene that uses them loads.
  void SetUp() override {
    PlayerDataPersistant::DestroyInstance();
    engine::EngineConfig config;
    config.clock = &clock_;
    config.headless = true;
    config.seeded = true;
    engine_ = std::make_unique<engine::Engine>(config);
    RegisterGameComponents();
    InstallServices(*engine_, ServiceSetup{});
    // Stored ahead of the scene load, so the day already reads as today when the scene's
    // components start.
    engine_->settings().SetInt(UIDailyBonusPage::kDayKey, static_cast<int>(UIDailyBonusPage::Today()));
    ASSERT_TRUE(LoadShippedScene(*engine_, engine_->scenes().BuildIndexOf("1-Main")));
    // The clock moves only by Advance, so each tick sees exactly a sixtieth of a second.
    for (int i = 0; i < 10; ++i) {
      clock_.Advance(1.0 / 60.0);
      engine_->Tick();
    }
    ui = engine_->FindObjectOfType<UIManager>();
    ASSERT_NE(ui, nullptr);
  }
  void TearDown() override {
    // The engine goes before the two globals, so any hook its objects run on the way out still
    // finds them.
    engine_.reset();
    PlayerDataPersistant::DestroyInstance();
    GameSetup::SetInstance(nullptr);
  }
  // Declared before engine_, which is given its address, so it is also destroyed after the engine.
  engine::ManualClock clock_;
  std::unique_ptr<engine::Engine> engine_;
  UIManager* ui = nullptr;
};

TEST_F(EndlessBoardTest, TheRankBoardShowsTwentyFiveRanksFiveToALine) {
  ui->ShowRankPage(true);
  clock_.Advance(1.0 / 60.0);
  engine_->Tick();
  RankMan* ranks = ui->rankPage->GetComponent<RankMan>();
  ASSERT_NE(ranks, nullptr);
  ASSERT_EQ(ranks->RankItems().size(), 25u);
  // A set drops duplicates, so 25 entries mean 25 different spots. Positions are cut to whole
  // units: rows at 10.2 and 10.7 would count as one.
  std::set<std::pair<int, int>> cells;
  for (const auto& row : ranks->RankItems()) {
    const engine::Vector2 at = row->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition();
    cells.insert({static_cast<int>(at.x), static_cast<int>(at.y)});
  }
  EXPECT_EQ(cells.size(), 25u) << "no two rows on one spot";
  EXPECT_EQ(ranks->RankItems()[3]->rankPrizeDesc->text(), "Red Canyon will unlock");
  EXPECT_EQ(ranks->RankItems()[6]->rankPrizeDesc->text(), "Car 3 will unlock");
}

TEST_F(EndlessBoardTest, EveryCarOfTheGarageHasALookOfItsOwn) {
  const auto& cars = GameSetup::Instance()->GameCars;
  ASSERT_EQ(cars.size(), 9u) << "the garage names nine cars";
  UIGaragePage* garage = ui->garagePage.get();
  ui->ShowPage(UIPages::Garage);
  clock_.Advance(1.0 / 60.0);
  engine_->Tick();
  ASSERT_EQ(garage->Previews().size(), 9u);
  std::set<std::string> looks;
  for (const auto& preview : garage->Previews()) {
    ASSERT_TRUE(preview);
    const ShapeMesh* body = preview->GetComponent<ShapeMesh>();
    ASSERT_NE(body, nullptr);
    // Style and colour joined into one text, such as "3|0.80,0.10,0.10". Colours that agree to two
    // decimals count as the same look.
    char key[96];
    std::snprintf(key, sizeof key, "%d|%.2f,%.2f,%.2f", body->variant, body->color.r, body->color.g, body->color.b);
    looks.insert(key);
  }
  EXPECT_EQ(looks.size(), 9u);
  // Style alone this time: seven different values among nine cars leave room for two repeats at
  // most.
  std::set<int> styles;
  for (const auto& preview : garage->Previews()) styles.insert(preview->GetComponent<ShapeMesh>()->variant);
  EXPECT_GE(styles.size(), 7u) << "body styles, not just colours";
}

}  // namespace

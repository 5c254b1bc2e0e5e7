// The rank-rewards list: 25 rows from alternating templates, the prize of
// each rank (world, car, coins, fuel) and the hidden last connector.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/component_type.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "framework/game_setup.h"
#include "progress/rank_man.h"
#include "progress/register_progress_components.h"
#include "test_support/engine_fixture.h"

namespace {

// Runs the list against real template files, written to a temporary data folder by the
// constructor. They have to exist before SetUp starts the engine on DataDir, and they are removed
// in the destructor, after TearDown.
class RankListTest : public EngineFixture {
protected:
  RankListTest() {
    // The process id keeps test processes running at the same time out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("rank_list_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "templates");
    std::ofstream(dir_ / "build.json") << R"({"format": "build", "version": 1, "scenes": []})";
    for (const char* side : {"left", "right"}) {
      // Both templates share one text, with the side inserted into the object name; this is how
      // the test later tells left rows from right ones. The UIRankItem fields name child objects,
      // so each of them must match a child's name below.
      std::ofstream(dir_ / "templates" / (std::string("rank_row_") + side + ".json")) << R"({
        "format": "template", "version": 1,
        "object": {"name": "Row_)" << side << R"(", "components": [
          {"type": "RectTransform"},
          {"type": "UIRankItem", "rankNo": "No", "rankPrizeDesc": "Desc", "prizeIcon": "Icon", "linkObject": "Link"}],
          "children": [
            {"name": "No", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
            {"name": "Desc", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
            {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
            {"name": "Link", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}})";
    }
  }
  ~RankListTest() override {
    std::error_code ec;
    // The overload with an error code does not throw on a file system error, which matters inside
    // a destructor.
    std::filesystem::remove_all(dir_, ec);
  }
  std::string DataDir() const override { return dir_.string(); }
  void SetUp() override {
    EngineFixture::SetUp();
    // The component types must be registered before a row is built, since the templates refer to
    // them by name.
    engine::RegisterUiComponents();
    RegisterProgressComponents();
    auto setup = std::make_shared<GameSetup>();
    setup->worldInfo.resize(3);
    setup->worldInfo[0].worldName = "Home";
    setup->worldInfo[0].xpNeededToUnlock = 7;  // world 0 is never a prize, whatever it needs
    setup->worldInfo[1].worldName = "Red Canyon";
    setup->worldInfo[1].xpNeededToUnlock = 11;
    setup->worldInfo[2].worldName = "Snow Pass";
    setup->worldInfo[2].xpNeededToUnlock = 4;
    GameSetup::SetInstance(setup);
  }
  void TearDown() override {
    // The static setup is cleared so that the next test does not see these worlds.
    GameSetup::SetInstance(nullptr);
    EngineFixture::TearDown();
  }

  std::filesystem::path dir_;
};

TEST_F(RankListTest, TwentyFiveRowsWithTheirPrizes) {
  engine::GameObject* list = engine().CreateObject("List");
  RankMan* ranks = engine().CreateObject("Ranks")->AddComponent<RankMan>();
  ranks->rankPrefLeft = engine::TemplateRef("rank_row_left");
  ranks->rankPrefRight = engine::TemplateRef("rank_row_right");
  ranks->rankItemsParent = list;
  // The order is that of PrizeType, whose number serves as the index: fuel, coin, world, car.
  ranks->prizeSprites = {"fuel_icon", "coin_icon", "world_icon", "car_icon"};
  // The rows are built in the first frame, so templates, parent and sprites all have to be set by
  // then.
  Step(0.02);

  ASSERT_EQ(ranks->RankItems().size(), 25u);
  ASSERT_EQ(list->childCount(), 25);
  EXPECT_EQ(list->GetChild(0)->name(), "Row_left");
  EXPECT_EQ(list->GetChild(1)->name(), "Row_right");

  using P = UIRankItem::PrizeType;
  struct Expected {
    int rank;
    P type;
    const char* text;
  };
  // Worlds appear at the rank they need: world 2 at 4 and world 1 at 11. Rank 7 gives a car
  // although world 0 asks for 7. The remaining rows sample the car ranks, and coins and fuel near
  // both ends of the list.
  const Expected rows[] = {
      {1, P::Fuel, "You'll Get 20 Fuel"},       {2, P::Coin, "You'll Get 300 Coins"},
      {3, P::Fuel, "You'll Get 40 Fuel"},       {4, P::WorldUnlock, "Snow Pass will unlock"},
      {7, P::CarUnlock, "Car 3 will unlock"},   {11, P::WorldUnlock, "Red Canyon will unlock"},
      {15, P::CarUnlock, "Car 5 will unlock"},  {17, P::CarUnlock, "Car 6 will unlock"},
      {23, P::CarUnlock, "Car 7 will unlock"},  {24, P::Coin, "You'll Get 2500 Coins"},
      {25, P::Fuel, "You'll Get 260 Fuel"},
  };
  const char* sprites[] = {"fuel_icon", "coin_icon", "world_icon", "car_icon"};
  for (const Expected& e : rows) {
    // Ranks count from 1 and the list from 0.
    UIRankItem* item = ranks->RankItems()[static_cast<size_t>(e.rank - 1)].get();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->prizeType, e.type) << "rank " << e.rank;
    EXPECT_EQ(item->rankNo->text(), std::to_string(e.rank));
    EXPECT_EQ(item->rankPrizeDesc->text(), e.text) << "rank " << e.rank;
    EXPECT_EQ(item->prizeIcon->sprite(), sprites[static_cast<int>(e.type)]);
  }
  // Writing i + 1 < size() leaves out the last row and does not wrap around on an empty list, as
  // size() - 1 would.
  for (size_t i = 0; i + 1 < ranks->RankItems().size(); ++i) {
    EXPECT_TRUE(ranks->RankItems()[i]->linkObject->activeSelf()) << i;
  }
  EXPECT_FALSE(ranks->RankItems().back()->linkObject->activeSelf()) << "the last row has no connector";
}

TEST_F(RankListTest, ATemplateWithoutARowStopsTheListWithAReason) {
  RankMan* ranks = engine().CreateObject("Ranks")->AddComponent<RankMan>();
  ranks->rankPrefLeft = engine::TemplateRef("rank_row_left");
  // The left template exists and the right one does not. The first row is therefore built and the
  // second fails, which ends the list at one row with the missing name in the error log.
  ranks->rankPrefRight = engine::TemplateRef("no_such_row");
  engine::LogCapture log;
  Step(0.02);
  EXPECT_EQ(ranks->RankItems().size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no_such_row"));
}

}  // namespace

/*
 * Builds the rank list once, at the component's first frame. OnFirstFrame fills the car table,
 * then creates a row per rank from alternating templates and asks PrizeOfRank for its text and
 * type. The car table must be filled before PrizeOfRank is used, or car ranks read as coins or
 * fuel.
 */
#include "progress/rank_man.h"

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "framework/game_setup.h"

ENGINE_DEFINE_COMPONENT(RankMan)

void RankMan::Declare(engine::ComponentDecl<RankMan>& d) {
  d.Field("rankPrefLeft", &RankMan::rankPrefLeft);
  d.Field("rankPrefRight", &RankMan::rankPrefRight);
  d.Field("rankItemsParent", &RankMan::rankItemsParent);
  d.Field("prizeSprites", &RankMan::prizeSprites).MaxCount(16);
  d.Field("baseFuel", &RankMan::baseFuel).Range(0, 1e6);
  d.Field("baseCoin", &RankMan::baseCoin).Range(0, 1e9);
}

// The first match wins: world, then car, then coins or fuel by parity. With the default bases,
// rank 2 gives i = 1 and 200 + 100 = 300 coins, and rank 3 gives i = 2 and 20 + 20 = 40 fuel.
RankMan::Prize RankMan::PrizeOfRank(int rank) const {
  const int i = rank - 1;
  GameSetup* setup = GameSetup::Instance();
  // World 0 is where everyone starts, never a prize.
  for (int w = 1; setup != nullptr && w < static_cast<int>(setup->worldInfo.size()); ++w) {
    const GameSetup::WorldInfo& world = setup->worldInfo[static_cast<size_t>(w)];
    if (world.xpNeededToUnlock == rank) return {UIRankItem::PrizeType::WorldUnlock, world.worldName + " will unlock"};
  }
  if (auto it = CarUnlockData.find(rank); it != CarUnlockData.end()) {
    return {UIRankItem::PrizeType::CarUnlock, "Car " + std::to_string(it->second) + " will unlock"};
  }
  if (i % 2 == 1) return {UIRankItem::PrizeType::Coin, "You'll Get " + std::to_string(baseCoin + 100 * i) + " Coins"};
  return {UIRankItem::PrizeType::Fuel, "You'll Get " + std::to_string(baseFuel + 10 * i) + " Fuel"};
}

void RankMan::OnFirstFrame() {
  CarUnlockData = {{7, 3}, {11, 4}, {15, 5}, {17, 6}, {23, 7}};
  rankItems.clear();
  engine::Engine& e = gameObject()->engine();
  for (int i = 0; i < TOTAL_PRIZE_ITEM; ++i) {
    const engine::TemplateRef& templ = i % 2 == 0 ? rankPrefLeft : rankPrefRight;
    engine::GameObject* row = e.Instantiate(templ, rankItemsParent.get());
    UIRankItem* item = row != nullptr ? row->GetComponent<UIRankItem>() : nullptr;
    if (item == nullptr) {
      engine::Log::Error("RankMan: the row template '" + templ.name() + "' makes no UIRankItem; the list stops at rank " +
                         std::to_string(i));
      // A row without the item is removed again, while the rows built before it stay.
      if (row != nullptr) e.Destroy(row);
      break;
    }
    row->transform().SetLocalScale(Vector3G(1, 1, 1));
    const Prize prize = PrizeOfRank(i + 1);
    const size_t type = static_cast<size_t>(prize.type);
    // The prize type's number picks the picture; a type beyond the list gets an empty name.
    item->SetValues(i + 1, prize.text, prize.type, type < prizeSprites.size() ? prizeSprites[type] : std::string());
    rankItems.emplace_back(item);
  }
  // Applies to the last row actually made, which after an early stop is not rank 25.
  if (!rankItems.empty() && rankItems.back()->linkObject) rankItems.back()->linkObject->SetActive(false);
}

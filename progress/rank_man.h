#pragma once
// RankMan: fills the rank-rewards list of the endless menu at its first
// frame - one row per rank up to rank 25, saying what reaching it brings: a
// world (when a world needs that rank), a car (at the ranks of the car
// table), else coins on even ranks and fuel on odd ones. The list only
// describes; nothing hands these prizes out.

#include <map>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/template_ref.h"
#include "framework/singleton.h"
#include "progress/ui_rank_item.h"

namespace engine {
class GameObject;
}

class RankMan : public Singleton<RankMan> {
  ENGINE_COMPONENT(RankMan)
public:
  static constexpr int TOTAL_PRIZE_ITEM = 25;

  // Editor data: row templates (with a UIRankItem), used alternately, the
  // rows' container and one picture per prize type.
  engine::TemplateRef rankPrefLeft;
  engine::TemplateRef rankPrefRight;
  engine::Ref<engine::GameObject> rankItemsParent;
  std::vector<std::string> prizeSprites;
  std::map<int, int> CarUnlockData;  // rank -> car number
  int baseFuel = 20;
  int baseCoin = 200;

  const std::vector<engine::Ref<UIRankItem>>& RankItems() const { return rankItems; }

  // The row text and prize of a rank, as the list shows them.
  struct Prize {
    UIRankItem::PrizeType type = UIRankItem::PrizeType::Fuel;
    std::string text;
  };
  Prize PrizeOfRank(int rank) const;

  void OnFirstFrame() override;

private:
  std::vector<engine::Ref<UIRankItem>> rankItems;
};

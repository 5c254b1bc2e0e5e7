#pragma once
// RankListPage: the rank-rewards list on a page of its own (opened from the
// map) - the rank manager's 25 rows laid out as a board, five to a line,
// each prize's icon in its kind's colour and the player's own rank lit up.

#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

class RankMan;

class RankListPage : public engine::Component {
  ENGINE_COMPONENT(RankListPage)
public:
  engine::Ref<RankMan> rankMan;
  int columns = 5;
  float cellWidth = 236.0f;
  float cellHeight = 104.0f;
  std::vector<engine::Color> prizeColors;  // by prize type: fuel, coin, world, car
  engine::Color ownRankColor{0.18f, 0.64f, 0.42f, 1.0f};

  void Layout();

  void OnEnable() override;
  void OnUpdate() override;

private:
  bool laidOut = false;
};

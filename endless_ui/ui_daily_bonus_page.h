#pragma once
// UIDailyBonusPage: the daily bonus, offered over the map.
//
// The day rule: one bonus per calendar day (UTC, by the wall clock the fuel
// keeper uses). Collecting on consecutive days climbs the row of prizes
// (GameSetup.dailyRewardPrices, day 1 to day 5, then day 1 again); a missed
// day starts the row again at day 1. A clock set back before the last
// collection offers nothing until that day has passed. The collection is
// stored at once, so quitting right after it neither loses the coins nor
// offers them twice.
//
// Keys: "daily_bonus_day" (the day number of the last collection, days since
// 1970-01-01) and "daily_bonus_index" (the row position it paid).

#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine
class DailyBonusItem;

class UIDailyBonusPage : public engine::Component {
  ENGINE_COMPONENT(UIDailyBonusPage)
public:
  static constexpr const char* kDayKey = "daily_bonus_day";
  static constexpr const char* kIndexKey = "daily_bonus_index";

  // ---- editor data ----
  engine::Ref<engine::GameObject> bonusItemParent;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Button> collectBtn;
  std::vector<engine::Color> dailyBonusIcons;  // icon colour per day
  std::vector<engine::Color> bonusBgSp;        // normal and highlighted background

  // The rule, on its own: the row position offered `today` after a last
  // collection on `lastDay` at `lastIndex` (lastDay < 0: never), or -1 when
  // nothing is due. `count` is the length of the row.
  static int DayOffered(long today, long lastDay, int lastIndex, int count);
  // Today's day number by the wall clock.
  static long Today();

  bool BonusDue() const { return OfferedIndex() >= 0; }
  int OfferedIndex() const;
  int currDayIndx = 0;
  const std::vector<engine::Ref<DailyBonusItem>>& Items() const { return bonusObj; }

  // Collects the day's prize and closes the page.
  void DailyItemClicked();

  void OnCreate() override;
  void OnEnable() override;

private:
  std::vector<engine::Ref<DailyBonusItem>> bonusObj;
};

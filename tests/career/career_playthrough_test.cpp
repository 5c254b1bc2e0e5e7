// Career play-throughs on one settings file, as a player makes them: each
// level opened by the win before it (Next up to level 10, the level panel
// after), every win paid into one wallet. The whole career (60 levels) is
// `game --headless --autoplay playthrough`; these play the stretches where
// something changes hands.

#include <gtest/gtest.h>

#include "app/career_playthrough.h"
#include "career/level_script.h"
#include "career_fixture.h"

namespace {

bool HasSeatBelt(int mode, int level) {
  const std::optional<LevelScript> s = LevelScript::Load(GAME_DATA_DIR, mode == 5 ? 1 : mode, level);
  if (!s) return false;
  for (const LevelStep& step : s->steps) {
    if (step.kind == "seatbelt") return true;
  }
  return false;
}

class CareerPlaythroughTest : public CareerFixture {
protected:
  // Each level open, won in time and paid; the wallet is the sum of the pay.
  void ExpectPlayed(const PlaythroughReport& report, size_t levels) {
    ASSERT_TRUE(report.ok()) << report.failure;
    ASSERT_EQ(report.levels.size(), levels);
    int paid = 0;
    for (const PlaythroughLevel& l : report.levels) {
      SCOPED_TRACE("mode " + std::to_string(l.mode) + " level " + std::to_string(l.level));
      EXPECT_TRUE(l.open && l.won);
      EXPECT_LE(l.seconds, l.levelTime);
      EXPECT_GE(l.paid, 140);
      EXPECT_LE(l.paid, 366);
      // The autopilot buckles up, so a level with the belt check pays 100 more.
      EXPECT_EQ(l.belt, HasSeatBelt(l.mode, l.level) ? 100 : 0);
      paid += l.paid + l.belt;
    }
    EXPECT_EQ(report.walletAfter - report.walletBefore, paid);
  }
};

// Career levels 1 to 5 open the other modes (after level 4); their first
// levels are then reached through the menu's mode buttons.
TEST_F(CareerPlaythroughTest, FirstCareerLevelsOpenTheOtherModes) {
  const PlaythroughReport report = PlayThrough(engine(), [this] { Frame(); }, {{1, 1, 5}, {2, 1, 2}, {3, 1, 2}});
  ExpectPlayed(report, 9);
  EXPECT_EQ(report.walletBefore, 0);
  Open();  // the keys outlive the game
  EXPECT_EQ(constant::getSavedInt(constant::modeName, 3), 1);
  EXPECT_EQ(constant::getSavedInt(constant::unlockLevel, 6, 1), 1);
  EXPECT_EQ(constant::getSavedInt(constant::unlockLevel, 3, 2), 1);
  EXPECT_EQ(constant::getSavedInt(constant::unlockLevel, 3, 3), 1);
  EXPECT_EQ(constant::getSavedInt(constant::unlockLevel, 4, 3), 0);
  EXPECT_EQ(constant::getSavedInt(constant::coins), report.walletAfter);
}

// From level 10 on Next returns to the menu, whose level panel has the next
// level open; level 20's Next opens nothing more.
TEST_F(CareerPlaythroughTest, PastLevelTenThroughTheLevelPanelToTheLast) {
  // A player who has come as far as rescue level 10.
  for (int level = 1; level <= 10; ++level) constant::setSavedInt(constant::unlockLevel, level, 2, 1);
  constant::setSavedInt(constant::modeName, 1, 3);
  const PlaythroughReport early = PlayThrough(engine(), [this] { Frame(); }, {{2, 10, 11}});
  ExpectPlayed(early, 2);
  EXPECT_EQ(constant::getSavedInt(constant::unlockLevel, 12, 2), 1);
  EXPECT_EQ(constant::getSavedInt(constant::unlockLevel, 13, 2), 0);
  constant::setSavedInt(constant::unlockLevel, 20, 2, 1);
  const PlaythroughReport last = PlayThrough(engine(), [this] { Frame(); }, {{2, 20, 20}});
  ExpectPlayed(last, 1);
  EXPECT_EQ(constant::getSavedInt(constant::unlockLevel, 21, 2), 0);
}

}  // namespace

// The whole career on one settings file: modes 1, 2 and 3 from level 1 to
// 20 in order, each level opened by the win before it (Next up to level 10,
// the level panel after), every win paid into one wallet.

#include <gtest/gtest.h>

#include "app/career_playthrough.h"
#include "career_fixture.h"

namespace {

class FullPlaythroughTest : public CareerFixture {};

TEST_F(FullPlaythroughTest, EveryLevelOfTheThreeModesInOrderOnOneWallet) {
  const PlaythroughReport report = PlayThrough(engine(), [this] { Frame(); }, {1, 2, 3});
  ASSERT_TRUE(report.ok()) << report.failure;
  ASSERT_EQ(report.levels.size(), 60u);
  int paid = 0;
  for (const PlaythroughLevel& l : report.levels) {
    SCOPED_TRACE("mode " + std::to_string(l.mode) + " level " + std::to_string(l.level));
    EXPECT_TRUE(l.open && l.won);
    EXPECT_LE(l.seconds, l.levelTime);
    EXPECT_GE(l.paid, 140);
    EXPECT_LE(l.paid, 366);
    paid += l.paid;
  }
  EXPECT_EQ(report.walletBefore, 0);
  EXPECT_EQ(report.walletAfter, paid);
  // Every level of every mode is open now, and the keys outlive the game.
  Open();
  for (int mode : {1, 2, 3}) {
    for (int level = 1; level <= constant::totallevel; ++level) {
      EXPECT_EQ(constant::getSavedInt(constant::unlockLevel, level, mode), 1) << mode << "-" << level;
    }
  }
  EXPECT_EQ(constant::getSavedInt(constant::coins), paid);
  EXPECT_EQ(constant::getSavedInt(constant::modeName, 3), 1);
}

}  // namespace

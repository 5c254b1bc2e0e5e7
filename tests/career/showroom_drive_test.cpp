// A truck bought in the showroom with career coins is the one the next
// career level hands to the player, and it can win that level.

#include <gtest/gtest.h>

#include "app/career_playthrough.h"
#include "career_fixture.h"

namespace {

class ShowroomDriveTest : public CareerFixture {};

TEST_F(ShowroomDriveTest, TruckBoughtWithCareerCoinsWinsCareerLevelOne) {
  // A player whose wins have paid 2600 coins.
  constant::setSavedInt(constant::coins, 2600);
  ASSERT_TRUE(engine().scenes().LoadNow(engine().scenes().BuildIndexOf("mainMenu")));
  Frames(3);
  ASSERT_EQ(constant::getSavedInt(constant::unlockCharcter, 2), 0);
  const std::string why = BuyAndDrive(engine(), [this] { Frame(); }, 2);
  ASSERT_TRUE(why.empty()) << why;
  EXPECT_EQ(constant::CarcurrentPlayer, 2);
  const int paid = gameplay()->totalcoins;
  EXPECT_GE(paid, 140);
  EXPECT_EQ(constant::getSavedInt(constant::coins), 2600 - 2500 + paid);
  Open();  // owned for good
  EXPECT_EQ(constant::getSavedInt(constant::unlockCharcter, 2), 1);
}

}  // namespace

// The draft: slipping in behind a vehicle raises the top speed for a while,
// counts a backwash and raises the score multiplier; a new vehicle starts a
// fresh draft, a contact ends it, and there is none outside a run.

#include "player_fixture.h"

namespace {

class DraftTest : public PlayerFixture {
protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    MakeCar(20.0f, 0.0f);
    top = dynamics->CurrentSpeed() * Utils::ToMetersPerSecs;
    FramesUntil([&] { return Vz() >= top; });
  }
  // A vehicle `gap` metres ahead of the car, kept there.
  engine::GameObject* Lead(const std::string& name) {
    engine::GameObject* o = engine().CreateObject(name);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize(Vector3G(2.0f, 1.5f, 4.5f));
    box->SetCenter(Vector3G(0.0f, 0.75f, 0.0f));
    return o;
  }
  void Drive(int frames, engine::GameObject* lead, float gap = 9.0f) {
    for (int i = 0; i < frames; ++i) {
      if (lead != nullptr) lead->transform().SetPosition(body->position() + Vector3G(0, 0, gap));
      Step(kFrame);
    }
  }
  float top = 0.0f;
};

TEST_F(DraftTest, BehindAVehicleTheCarDraftsForItsDurationAndGoesFaster) {
  engine::GameObject* lead = Lead("Van");
  Drive(1, lead);
  EXPECT_FALSE(dynamics->DraftOn());  // a step later
  Drive(1, lead);
  ASSERT_TRUE(dynamics->DraftOn());
  EXPECT_EQ(run->backwash, 1);
  EXPECT_EQ(run->scoreUp, 1);
  EXPECT_TRUE(carProbe->FlagOf("ActivateDraftFx"));
  EXPECT_TRUE(backwash->BackwashFlyierCanBeShown());
  int frames = 0;
  while (dynamics->DraftOn() && frames < 200) {
    Drive(1, lead);
    ++frames;
  }
  // 1.7 s after the car got there, however long it stays behind.
  EXPECT_NEAR(frames * kFrame, backwash->draftDuration, 0.05);
  const float draftTop = (dynamics->CurrentSpeed() + backwash->draftDeltaSpeed) * Utils::ToMetersPerSecs;
  EXPECT_GT(Vz(), top + 3.0f);
  EXPECT_LE(Vz(), draftTop + 0.5f);
  EXPECT_EQ(run->backwash, 1);
  EXPECT_GE(run->scoreReset, 1);
  EXPECT_FALSE(carProbe->FlagOf("ActivateDraftFx"));
  // Still behind it, the car slips into its draft again.
  Drive(2, lead);
  EXPECT_TRUE(dynamics->DraftOn());
  EXPECT_EQ(run->backwash, 2);
  lead->SetActive(false);
  Drive(300, nullptr);
  EXPECT_FALSE(dynamics->DraftOn());
  // Less than 10 m/s over its own top speed, it rolls on at the draft's.
  EXPECT_NEAR(Vz(), draftTop, 0.6f);
}

TEST_F(DraftTest, AnotherVehicleStartsAFreshDraftAndAContactEndsIt) {
  engine::GameObject* van = Lead("Van");
  Drive(40, van);
  ASSERT_TRUE(dynamics->DraftOn());
  van->SetActive(false);
  engine::GameObject* truck = Lead("Truck");
  Drive(2, truck);
  EXPECT_EQ(run->backwash, 2);
  EXPECT_EQ(run->scoreUp, 2);
  Drive(60, truck);
  EXPECT_TRUE(dynamics->DraftOn());
  engine::SendMessage(car, msg::PalyerHasCollided);
  EXPECT_FALSE(dynamics->DraftOn());
  EXPECT_FALSE(backwash->BackwashFlyierCanBeShown());
}

TEST_F(DraftTest, NoDraftOutsideTheCountdownOrInNitro) {
  engine::GameObject* lead = Lead("Van");
  run->started = false;
  Drive(20, lead);
  EXPECT_FALSE(dynamics->DraftOn());
  run->started = true;
  dynamics->OnNitroActive(true);
  Drive(20, lead, 14.0f);
  EXPECT_FALSE(dynamics->DraftOn());
  EXPECT_EQ(run->backwash, 0);
}

}  // namespace

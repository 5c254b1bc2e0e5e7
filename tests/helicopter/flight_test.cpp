// Flight: frozen start, take-off, hover, the four controls, landing, staying
// upright, teleports, pauses, hide/show and being placed by the scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "heli_fixture.h"

namespace {

using engine::HelicopterController;
using engine::InputActions;

// Flies the helicopter in stepped time and reads back its position, speed, heading, rotor and
// flight state. Tests start from Heli, which is kinematic and must be released before controls can
// move it, or from Hovering, which is already in the air. They then hold named actions or call
// SetInput, run frames and compare. A hold lasts until it is released or given another value, so a
// test that wants a hover has to let go first. Horizontal leaves out y, so that climbing does not
// count as drift.
float Horizontal(const Vector3G& v) { return std::sqrt(v.x * v.x + v.z * v.z); }
// Brings an angle into the range above -180 up to and including 180, so turns can be compared
// across north: 330 becomes -30, and -180 becomes 180.
float Wrap180(float deg) {
  while (deg > 180) deg -= 360;
  while (deg <= -180) deg += 360;
  return deg;
}

using FlightTest = HeliFixture;

TEST_F(FlightTest, StartsLandedAndFrozenAndIgnoresInputWhileKinematic) {
  HelicopterController* h = Heli(Vector3G(3, 0, 4));
  ASSERT_NE(h->body(), nullptr);
  EXPECT_TRUE(h->body()->isKinematic());
  EXPECT_TRUE(h->isLanded());
  EXPECT_FALSE(h->isFlying());

  InputActions::Hold("Lift", 1);
  InputActions::Hold("MoveY", 1);
  InputActions::Hold("Yaw", 1);
  Seconds(3);
  EXPECT_TRUE(h->isLanded());
  EXPECT_NEAR(Vector3G::Distance(h->transform().position(), Vector3G(3, 0, 4)), 0.0f, 1e-4f);
  EXPECT_NEAR(h->heading(), 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(h->speedKmh(), 0.0f);

  // Frozen in the air it stays there too: a kinematic body does not fall.
  h->transform().SetPosition(Vector3G(3, 9, 4));
  // The three holds from above are still on, so full lift is being asked for while it hangs here.
  Seconds(1);
  EXPECT_NEAR(h->transform().position().y, 9.0f, 1e-4f);
  EXPECT_FALSE(h->isLanded()) << "held above the ground is not landed";
  EXPECT_FALSE(h->isFlying());
  // Held is a third state: a kinematic helicopter above the ground is neither landed nor flying.
  EXPECT_EQ(h->state(), engine::HeliFlightState::Held);
}

TEST_F(FlightTest, ReleasedItIdlesOnTheGroundThenLiftTakesItUp) {
  HelicopterController* h = Heli(Vector3G(2, 0, -3), 90);
  h->body()->SetIsKinematic(false);
  Seconds(3);
  EXPECT_TRUE(h->isLanded());
  EXPECT_LT(h->altitude(), 0.1f);
  // Standing on its skids it neither creeps nor turns.
  EXPECT_LT(Horizontal(h->transform().position() - Vector3G(2, 0, -3)), 1e-3f);
  EXPECT_NEAR(h->heading(), 90.0f, 0.01f);
  EXPECT_NEAR(h->rotorSpeed(), h->idleRotor, 1e-3f) << "the engine idles the rotor";

  InputActions::Hold("Lift", 1);
  // The rotor starts from idle, so 0.4 seconds of full lift is still too short to leave the
  // ground.
  Seconds(0.4);
  EXPECT_TRUE(h->isLanded()) << "the rotor has to spin up before it lifts";
  float last = h->altitude();
  Seconds(1.5);
  EXPECT_TRUE(h->isFlying());
  EXPECT_GT(h->altitude(), last + 1.0f);
  for (int i = 0; i < 4; ++i) {
    last = h->altitude();
    Seconds(0.5);
    // More than 2 units in each half second means over 4 per second all the way, so one early jump
    // cannot pass for a steady climb.
    EXPECT_GT(h->altitude(), last + 2.0f) << "climbing at half-second " << i;
  }
  EXPECT_NEAR(h->body()->velocity().y, h->climbSpeed, 0.5f);
}

TEST_F(FlightTest, LettingGoHoldsTheAltitudeWithoutDrifting) {
  HelicopterController* h = Hovering(12);
  ASSERT_TRUE(h->isFlying());
  const Vector3G start = h->transform().position();
  EXPECT_GT(start.y, 9.0f);
  float lowest = start.y, highest = start.y, drift = 0;
  for (int i = 0; i < 300; ++i) {  // six seconds
    Frames(1);
    const Vector3G p = h->transform().position();
    // The extremes are taken every frame, because a slow bob or a drift that comes back would not
    // show in the final position.
    lowest = std::min(lowest, p.y);
    highest = std::max(highest, p.y);
    drift = std::max(drift, Horizontal(p - start));
  }
  EXPECT_GT(lowest, start.y - 0.15f);
  EXPECT_LT(highest, start.y + 0.15f);
  EXPECT_LT(drift, 0.05f);
  EXPECT_TRUE(h->isFlying());
}

TEST_F(FlightTest, ReleasingLiftMidClimbSettlesNearWhereItWasLetGo) {
  HelicopterController* h = Heli();
  h->body()->SetIsKinematic(false);
  InputActions::Hold("Lift", 1);
  Seconds(4);
  InputActions::Release("Lift");
  // One frame lets the release take effect before the height is noted. The wide 2.5 tolerance
  // leaves room for the climb still in the body; the vertical speed must then die out.
  Frames(1);
  const float letGo = h->transform().position().y;
  Seconds(5);
  EXPECT_NEAR(h->transform().position().y, letGo, 2.5f);
  EXPECT_NEAR(h->body()->velocity().y, 0.0f, 0.05f);
}

// A yaw and the unit vector its nose points along, x being the sine and z the cosine: 225 degrees
// gives -0.7071 for both.
struct HeadingCase {
  float yaw;
  Vector3G along;
};

TEST_F(FlightTest, ForwardAndBackFlyAlongTheHeading) {
  for (const HeadingCase& c : {HeadingCase{0, {0, 0, 1}}, HeadingCase{90, {1, 0, 0}},
                               HeadingCase{225, {-0.7071f, 0, -0.7071f}}}) {
    SCOPED_TRACE(c.yaw);
    HelicopterController* h = Hovering(10, c.yaw);
    const Vector3G start = h->transform().position();
    InputActions::Hold("MoveY", 1);
    Seconds(4);
    Vector3G moved = h->transform().position() - start;
    EXPECT_GT(Vector3G::Dot(moved, c.along), 50.0f);
    // Takes the part along the heading out of the movement and measures what is left. At yaw 90, a
    // move of (60, 0, 0.2) has 60 along the nose and leaves 0.2 sideways.
    EXPECT_LT(Horizontal(moved - c.along * Vector3G::Dot(moved, c.along)), 0.5f) << "no sideways drift";
    EXPECT_NEAR(moved.y, 0.0f, 0.5f) << "altitude holds in cruise";
    // The factor 3.6 turns metres per second into the km/h that speedKmh reports.
    EXPECT_NEAR(h->speedKmh(), h->forwardSpeed * 3.6f, 3.0f);

    InputActions::Hold("MoveY", -1);
    Seconds(5);
    // Velocity along the nose is negative when flying backwards, so this asks for a speed within
    // 0.5 of full reverse or beyond it.
    EXPECT_LT(Vector3G::Dot(h->body()->velocity(), c.along), -h->backwardSpeed + 0.5f) << "flying tail first";
    InputActions::Release("MoveY");
    Seconds(4);
    EXPECT_LT(h->speedKmh(), 1.0f) << "with no input it brakes to a hover";
    // The next case makes another helicopter, and one left behind would answer the same held
    // actions.
    engine().Destroy(h->gameObject());
  }
}

TEST_F(FlightTest, StrafeSlidesToTheRightOfTheHeading) {
  HelicopterController* h = Hovering(10, 90);
  const Vector3G start = h->transform().position();
  InputActions::Hold("Strafe", 1);
  Seconds(3);
  const Vector3G moved = h->transform().position() - start;
  // Heading +x: its right is -z.
  EXPECT_LT(moved.z, -15.0f);
  EXPECT_NEAR(moved.x, 0.0f, 0.5f);
  EXPECT_NEAR(h->heading(), 90.0f, 0.5f);
}

TEST_F(FlightTest, YawTurnsTheWayItIsPushed) {
  HelicopterController* h = Hovering(10, 0);
  InputActions::Hold("Yaw", 1);
  Seconds(1);
  const float right = h->heading();
  EXPECT_GT(right, 30.0f);
  EXPECT_LT(right, 90.0f);
  EXPECT_GT(h->transform().forward().x, 0.4f) << "yaw + turns the nose to the right (+x from +z)";

  InputActions::Hold("Yaw", -1);
  // Longer than the one-second turn to the right, so the nose has time to come back through zero
  // and go on to the left.
  Seconds(2.5);
  EXPECT_LT(Wrap180(h->heading()), -30.0f) << "yaw - turns it back past the start to the left";
  InputActions::Release("Yaw");
  Seconds(1);
  const float settled = h->heading();
  Seconds(1);
  // The difference is wrapped, not the two headings, so a reading that slips from 359.999 to 0.001
  // counts as 0.002.
  EXPECT_NEAR(Wrap180(h->heading() - settled), 0.0f, 0.01f) << "no yaw input, no turning";
  EXPECT_NEAR(Horizontal(h->body()->velocity()), 0.0f, 0.05f) << "turning on the spot does not move it";
}

TEST_F(FlightTest, DescendingOntoTheGroundLandsAndItStaysDown) {
  HelicopterController* h = Hovering(10);
  InputActions::Hold("MoveY", 1);
  Seconds(1.5);
  // Forward is released only now, so the descent begins with speed still on and the landing has to
  // absorb it.
  InputActions::Release("MoveY");
  InputActions::Hold("Lift", -1);
  int frames = 0;
  while (!h->isLanded() && frames < 500) {
    Frames(1);
    ++frames;
  }
  ASSERT_TRUE(h->isLanded()) << "never landed; altitude " << h->altitude();
  // Landed is reported from below landingHeight, which need not mean touching the ground. Only
  // after three more seconds is it expected within 0.1.
  EXPECT_LT(h->altitude(), h->landingHeight);
  InputActions::Release("Lift");
  Seconds(3);
  EXPECT_TRUE(h->isLanded());
  EXPECT_LT(h->altitude(), 0.1f);
  EXPECT_LT(h->body()->velocity().magnitude(), 0.05f);
  EXPECT_NEAR(h->rotorSpeed(), h->idleRotor, 1e-3f) << "back to idle on the ground";

  // And it can go again.
  InputActions::Hold("Lift", 1);
  Seconds(3);
  EXPECT_TRUE(h->isFlying());
  EXPECT_GT(h->altitude(), 3.0f);
}

TEST_F(FlightTest, HoverHeightNeverGoesBelowTheFloorAboveTheGround) {
  HelicopterController* h = Heli();
  h->body()->SetIsKinematic(false);
  InputActions::Hold("Lift", 1);
  // Stops at the first flying frame, so lift is let go at the lowest possible height. Holding that
  // height would leave it skimming the ground, so it has to rise to minHoverHeight instead.
  for (int i = 0; i < 300 && !h->isFlying(); ++i) Frames(1);
  ASSERT_TRUE(h->isFlying());
  InputActions::Release("Lift");  // a tap: it has barely left the ground
  Seconds(4);
  EXPECT_TRUE(h->isFlying());
  EXPECT_NEAR(h->altitude(), h->minHoverHeight, 0.2f);
}

TEST_F(FlightTest, NeverTipsOverWhateverHitsIt) {
  HelicopterController* h = Hovering(3);
  // A wall across its path and crates dropped onto the rotor deck.
  engine::GameObject* wall = engine().CreateObject("Wall");
  wall->transform().SetPosition(Vector3G(0, 5, 30));
  wall->AddComponent<engine::BoxCollider>()->SetSize(Vector3G(40, 10, 1));
  for (int i = 0; i < 3; ++i) {
    // The crates start 6, 8 and 10 above it and at x offsets of -0.6, 0 and 0.6, so they strike
    // one after another and off centre.
    engine::GameObject* c = Crate("Crate", h->transform().position() + Vector3G(0.6f * i - 0.6f, 6 + 2 * i, 0.5f));
    c->GetComponent<engine::Rigidbody>()->SetMass(300);
  }
  InputActions::Hold("MoveY", 1);
  InputActions::Hold("Strafe", 1);
  InputActions::Hold("Yaw", 1);
  float worst = 1.0f;
  for (int i = 0; i < 400; ++i) {
    Frames(1);
    // The y of the up vector is 1 when upright and falls with any lean. The limit of 0.9999 allows
    // about 0.8 degrees, and the worst frame counts, not the last.
    worst = std::min(worst, Up(h).y);
    // Halfway through it is also driven downwards with the other controls still held, which is why
    // the height is checked against the ground afterwards.
    if (i == 200) InputActions::Hold("Lift", -1);
  }
  EXPECT_GT(worst, 0.9999f) << "the body leaned";
  EXPECT_GT(h->transform().position().y, -0.05f);

  // Placed with a tilted rotation, it comes out level with that heading.
  h->Teleport(Vector3G(50, 8, 0), QuaternionG::Euler(30, 120, 25));
  EXPECT_GT(Up(h).y, 0.99999f);
  EXPECT_NEAR(h->heading(), 120.0f, 0.01f);
  // A tilt written straight to the transform is levelled at the next step.
  h->transform().SetRotation(QuaternionG::Euler(0, 40, 60));
  Frames(2);
  EXPECT_GT(Up(h).y, 0.9999f);
}

TEST_F(FlightTest, TeleportStopsItDeadAndItHoversAtTheNewPlace) {
  HelicopterController* h = Hovering(10);
  InputActions::Hold("MoveY", 1);
  InputActions::Hold("Yaw", 1);
  Seconds(3);
  ASSERT_GT(h->speedKmh(), 30.0f);
  // The holds have to go first, or the old forward and yaw input would carry it away from the new
  // place.
  InputActions::ReleaseAllHolds();
  h->Teleport(Vector3G(-20, 25, 40), QuaternionG::Euler(0, 270, 0));
  // Read without running a frame: the speeds are cleared by the call, not braked away afterwards.
  EXPECT_EQ(h->body()->velocity(), Vector3G(0, 0, 0));
  EXPECT_EQ(h->body()->angularVelocity(), Vector3G(0, 0, 0));
  EXPECT_NEAR(Vector3G::Distance(h->transform().position(), Vector3G(-20, 25, 40)), 0.0f, 1e-4f);
  Seconds(3);
  EXPECT_NEAR(Vector3G::Distance(h->transform().position(), Vector3G(-20, 25, 40)), 0.0f, 0.1f);
  EXPECT_NEAR(h->heading(), 270.0f, 0.01f);
  EXPECT_TRUE(h->isFlying());

  // Onto the ground: it stands there.
  h->Teleport(Vector3G(10, 0, 10), QuaternionG::identity);
  Seconds(1);
  EXPECT_TRUE(h->isLanded());
  EXPECT_LT(Vector3G::Distance(h->transform().position(), Vector3G(10, 0, 10)), 0.05f);
}

TEST_F(FlightTest, PlacedByTheSceneItHoldsTheNewHeight) {
  HelicopterController* h = Hovering(10);
  // The game moves player objects by their transform (restart points).
  h->transform().SetPosition(Vector3G(30, 22, 5));
  // A move through the transform is not a Teleport, so the test clears the speed itself. What is
  // left to prove is that the hover takes 22 as its new height and does not fly back to the old
  // one.
  h->body()->SetVelocity(Vector3G());
  Seconds(4);
  EXPECT_NEAR(h->transform().position().y, 22.0f, 0.2f);
  EXPECT_LT(Horizontal(h->transform().position() - Vector3G(30, 0, 5)), 0.1f);
}

TEST_F(FlightTest, TimeScaleZeroFreezesFlightAndRotors) {
  HelicopterController* h = Hovering(10);
  InputActions::Hold("MoveY", 1);
  InputActions::Hold("Lift", 1);
  Seconds(1);
  engine::GameObject* rotor = h->gameObject()->Find("Model/MainRotor");
  ASSERT_NE(rotor, nullptr);
  engine::Time::SetTimeScale(0);
  // The reference values are taken after one frame at scale zero. From then on they must match
  // exactly, so no tolerance is used for position or rotor rotation.
  Frames(1);
  const Vector3G p = h->transform().position();
  const QuaternionG spin = rotor->transform().localRotation();
  const float rotorSpeed = h->rotorSpeed();
  Seconds(2);
  EXPECT_EQ(h->transform().position(), p);
  EXPECT_EQ(rotor->transform().localRotation(), spin);
  EXPECT_FLOAT_EQ(h->rotorSpeed(), rotorSpeed);
  // The forward and lift holds were never released, so it must move off again without new input.
  engine::Time::SetTimeScale(1);
  Seconds(0.5);
  EXPECT_GT(Vector3G::Distance(h->transform().position(), p), 3.0f) << "it carries on when time runs again";
}

TEST_F(FlightTest, SurvivesBeingHiddenAndShownAgain) {
  HelicopterController* h = Hovering(10);
  const Vector3G p = h->transform().position();
  h->gameObject()->SetActive(false);
  Seconds(1);
  h->gameObject()->SetActive(true);
  // Nothing sets the height again after it is shown, so the hover has to pick up where it was
  // hidden.
  Seconds(3);
  EXPECT_TRUE(h->isFlying());
  EXPECT_LT(Vector3G::Distance(h->transform().position(), p), 0.2f);
  InputActions::Hold("MoveY", 1);
  Seconds(1);
  EXPECT_GT(h->speedKmh(), 20.0f) << "still answers the controls";
}

TEST_F(FlightTest, ReleasedInTheAirItHoversInsteadOfDropping) {
  HelicopterController* h = Heli();
  h->transform().SetPosition(Vector3G(0, 15, 0));
  // Runs one frame while still kinematic at the new height, so it is released from rest in the air
  // and not from the ground.
  Frames(1);
  h->body()->SetIsKinematic(false);
  Seconds(3);
  EXPECT_TRUE(h->isFlying());
  EXPECT_NEAR(h->transform().position().y, 15.0f, 0.5f);
}

TEST_F(FlightTest, EngineOffSpinsDownAndLetsItSettleToTheGround) {
  HelicopterController* h = Hovering(6);
  auto* audio = h->gameObject()->GetComponent<engine::AudioSource>();
  ASSERT_NE(audio, nullptr);
  EXPECT_TRUE(audio->isPlaying()) << "the rotor loop runs while it flies";
  EXPECT_TRUE(audio->loop());
  h->engineOn = false;
  // The loop allows up to 1000 frames for the way down and ends early on landing, so a helicopter
  // that never settles fails the next check instead of hanging.
  for (int i = 0; i < 1000 && !h->isLanded(); ++i) Frames(1);
  EXPECT_TRUE(h->isLanded());
  EXPECT_GT(Up(h).y, 0.99999f);
  Seconds(6);
  // With the engine on a landed rotor keeps its idle speed; with it off the rotor must come to a
  // full stop, and the sound stops with it.
  EXPECT_FLOAT_EQ(h->rotorSpeed(), 0.0f);
  EXPECT_FALSE(audio->isPlaying()) << "a still rotor is silent";
  InputActions::Hold("Lift", 1);
  Seconds(2);
  EXPECT_TRUE(h->isLanded()) << "no lift without the engine";
  h->engineOn = true;
  // Lift is still held from before, so starting the engine is enough to take off.
  Seconds(4);
  EXPECT_TRUE(h->isFlying());
}

TEST_F(FlightTest, CodeInputDrivesItAndTheActionsAreIgnoredMeanwhile) {
  HelicopterController* h = Heli();
  h->body()->SetIsKinematic(false);
  h->inputFromActions = false;
  InputActions::Hold("Lift", -1);  // ignored while code drives
  h->SetInput(1, 0, 0, 0);
  // The two sources ask for opposite things, full lift from code and full descent from the action,
  // so flying shows which one is obeyed.
  Seconds(3);
  EXPECT_TRUE(h->isFlying());
  h->SetInput(0, 1, 0, 0.5f);
  Seconds(2);
  EXPECT_GT(h->speedKmh(), 40.0f);
  EXPECT_GT(h->heading(), 20.0f);
  h->SetInput(5, -7, 0, NAN);  // out of range and broken values are clamped
  Frames(1);
  // A NaN that got into the motion would spread to the position and stay there, so one frame is
  // enough to show it.
  EXPECT_TRUE(std::isfinite(h->transform().position().x));
}

TEST_F(FlightTest, KinematicItFollowsItsParent) {
  HelicopterController* h = Heli(Vector3G(0, 0, 0));
  engine::GameObject* carrier = engine().CreateObject("Carrier");
  h->gameObject()->SetParent(carrier);
  carrier->transform().SetPosition(Vector3G(5, 3, 7));
  Frames(2);
  EXPECT_NEAR(Vector3G::Distance(h->transform().position(), Vector3G(5, 3, 7)), 0.0f, 1e-4f);
  // The physics body reports a position of its own, so it is checked apart from the transform:
  // both must follow the carrier even though the helicopter itself was not moved.
  EXPECT_NEAR(Vector3G::Distance(h->body()->position(), Vector3G(5, 3, 7)), 0.0f, 1e-4f);
}

TEST_F(FlightTest, TheModelLeansIntoTheMotionAndComesBackLevel) {
  HelicopterController* h = Hovering(10);
  engine::GameObject* model = h->gameObject()->Find("Model");
  ASSERT_NE(model, nullptr);
  InputActions::Hold("MoveY", 1);
  Seconds(1);
  const Vector3G nose = model->transform().forward();
  // The lean belongs to the Model child, while the body above it stays upright. A forward y of
  // -0.08 is about 4.6 degrees nose down.
  EXPECT_LT(nose.y, -0.08f) << "nose down going forward";
  InputActions::Release("MoveY");
  InputActions::Hold("Strafe", 1);
  Seconds(1.5);
  // When the right-hand side dips, the model's right vector points below the horizon; -0.05 is
  // nearly 3 degrees of bank.
  EXPECT_LT(model->transform().right().y, -0.05f) << "banks into a strafe to the right";
  InputActions::Release("Strafe");
  Seconds(5);
  EXPECT_GT(model->transform().up().y, 0.999f);
}

}  // namespace

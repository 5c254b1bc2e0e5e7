// The player car's looks and sounds on the shipped car template: the effect
// switches, blinking, the horn's reach and the dipper, the slipstream
// trails by draft level, the engine's pitch, the one-shot sources, the
// shadow and the wheels, and the fly ride.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/core/template_ref.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "player/player_effects.h"
#include "player/player_shadow.h"
#include "player/player_sounds.h"
#include "player/player_wheels_rotation.h"
#include "player_fixture.h"
#include "progress/register_progress_components.h"
#include "progress/sounds_man.h"

namespace {

// The clip is all zeros, mono at 44100 Hz, so 2.0 seconds makes 88200 samples. The length still
// matters: a source counts as playing while its clip lasts, and the tests rely on that.
engine::AudioClipPtr Silence(const char* name, double seconds, bool loop = false) {
  return engine::AudioClip::FromFloat(name, 44100, 1, std::vector<float>(static_cast<size_t>(seconds * 44100), 0.0f),
                                      loop);
}

// Adds the sound side to the player fixture. The pointers below stay null until SetUp and
// MakeTemplateCar fill them, so a test that uses the effects must make the template car first.
class EffectsTest : public PlayerFixture {
protected:
  void SetUp() override {
    // The base set-up goes first, since the sounds object below is created under its root.
    PlayerFixture::SetUp();
    RegisterProgressComponents();
    engine().AddService(engine::AudioService::CreateSilent());
    sounds = engine().CreateObject("SoundsMan", root)->AddComponent<SoundsMan>();
    // The clips are in place before a car is made, so the car's engine source can pick up this
    // loop. It is the one clip here that repeats.
    sounds->engineLoop = Silence("engine", 2.0, true);
    sounds->horn = Silence("horn", 0.9);
    sounds->dipper = Silence("dipper", 0.3);
    sounds->nitroStartClip = Silence("nitro", 1.2);
    sounds->bangs = {Silence("bang_a", 0.8), Silence("bang_b", 0.8), Silence("bang_c", 0.8)};
  }

  // The shipped car, tagged, at `z` in the middle lane at `speed`, past its
  // first frame.
  void MakeTemplateCar(float z = 20.0f, float speed = 0.0f) {
    // Fills the fixture's own car fields, so its helpers work on this car as on one from MakeCar.
    // The gtest ASSERT macros need a void function, which is why the car is handed over through
    // fields and not returned.
    car = engine().Instantiate(engine::TemplateRef("endless_car_01"), root);
    ASSERT_NE(car, nullptr);
    car->SetTag("Player");
    body = car->GetComponent<engine::Rigidbody>();
    tracker = car->GetComponent<EndlessPlayer>();
    dynamics = car->GetComponent<PlayerDynamics>();
    backwash = car->GetComponent<PlayerBackwash>();
    effects = car->GetComponent<PlayerEffects>();
    playerSounds = car->GetComponent<PlayerSounds>();
    // The probe sits beside the car's real components and counts the messages sent to the car
    // without standing in for their receivers.
    carProbe = car->AddComponent<Probe>();
    ASSERT_NE(effects, nullptr);
    ASSERT_NE(playerSounds, nullptr);
    Place(Vector3G(LaneCentre(PlayerDynamics::kMiddleLane), 0.0f, z), speed);
    tracker->StartRunning(&blocks);
    Step(kFrame);
  }

  // A missing child counts as hidden, so a false result does not show that the path exists. An
  // active child under an inactive parent is hidden too.
  bool Visible(const char* path) {
    engine::GameObject* o = car->Find(path);
    return o != nullptr && o->activeInHierarchy();
  }
  // Looks at the renderer's own switch and not at whether the object is active, because blinking
  // turns renderers off and leaves the objects on.
  bool RendererOn(const char* path) {
    engine::GameObject* o = car->Find(path);
    auto* r = o != nullptr ? o->GetComponent<engine::MeshRenderer>() : nullptr;
    return r != nullptr && r->enabled();
  }
  // A traffic car (or anything else) standing `ahead` metres in front of
  // the car's nose, in its lane.
  engine::GameObject* Obstacle(float ahead, const char* tag) {
    // 2.6 m is the way from the car's position to its nose, so `ahead` = 40 puts the blocker 42.6
    // m further on. It gets the car's current speed to hold the gap: at 30 m/s the car covers 27 m
    // in the 45 frames of a horn case.
    engine::Rigidbody* rb = MakeBlocker(Vector3G(X(), 0.0f, body->position().z + 2.6f + ahead), Vz(), tag);
    rb->gameObject()->SetTag(tag);
    rb->gameObject()->AddComponent<Probe>();
    return rb->gameObject();
  }

  SoundsMan* sounds = nullptr;
  PlayerEffects* effects = nullptr;
  PlayerSounds* playerSounds = nullptr;
};

TEST_F(EffectsTest, NitroShieldMagnetAndDraftSwitchTheirEffects) {
  MakeTemplateCar();
  // Nothing shows at the start.
  for (const char* fx : {"Exhaust_L", "DraftFx_L", "Shield", "BrokenShield", "MagnetFx", "Wings", "LoadTruck"}) {
    EXPECT_FALSE(Visible(fx)) << fx;
  }
  // `on` lists what must follow the switch, `off` what must do the opposite. `off` is empty except
  // for the shield, so its loops do nothing in the other cases.
  struct Case {
    const engine::Message<bool>& message;
    std::vector<const char*> on;
    std::vector<const char*> off;
  };
  const Case cases[] = {
      {msg::ActivateNitroFx, {"Exhaust_L", "Exhaust_R"}, {}},
      {msg::ActivateDraftFx, {"DraftFx_L", "DraftFx_R"}, {}},
      {msg::ActivateShieldFx, {"Shield"}, {"BrokenShield"}},
      {msg::ActivateMagnetFx, {"MagnetFx"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.name());
    engine::SendMessage(car, c.message, true);
    for (const char* fx : c.on) EXPECT_TRUE(Visible(fx)) << fx;
    for (const char* fx : c.off) EXPECT_FALSE(Visible(fx)) << fx;
    engine::SendMessage(car, c.message, false);
    for (const char* fx : c.on) EXPECT_FALSE(Visible(fx)) << fx;
    // The shield going off leaves its shards flying.
    for (const char* fx : c.off) EXPECT_TRUE(Visible(fx)) << fx;
  }
  EXPECT_TRUE(car->Find("Exhaust_L")->GetComponent<engine::ParticleSystem>() != nullptr);

  // The real senders: the dynamics' nitro lights the exhausts and the
  // shield bonus the bubble.
  dynamics->OnNitroActive(true);
  // The table left the effects switched off, so this can be true only through the dynamics' call.
  EXPECT_TRUE(effects->NitroFxOn());
  dynamics->OnShieldActive(true);
  EXPECT_TRUE(effects->ShieldFxOn());
}

TEST_F(EffectsTest, BlinkingTogglesTheBodyAndAForcedCallLeavesItVisible) {
  MakeTemplateCar();
  // The wheels have renderers of their own, so one from either side is checked along with the
  // body.
  const char* parts[] = {"player/ROOT", "player/ROOT/TiresLeft/Wheel_FL", "player/ROOT/TiresRight/Wheel_RR"};
  effects->ActivateBlink(false);
  for (const char* p : parts) EXPECT_FALSE(RendererOn(p)) << p;
  effects->ActivateBlink(false);
  for (const char* p : parts) EXPECT_TRUE(RendererOn(p)) << p;
  // One or three plain calls leave the car hidden and two leave it visible, so the forced call is
  // tried from both states. It must show the car and end the blinking, not toggle once more.
  for (int calls = 1; calls <= 3; ++calls) {
    for (int i = 0; i < calls; ++i) effects->ActivateBlink(false);
    effects->ActivateBlink(true);
    for (const char* p : parts) EXPECT_TRUE(RendererOn(p)) << calls << " " << p;
    EXPECT_FALSE(effects->BlinkingActive());
  }
}

TEST_F(EffectsTest, TheHornMovesOnlyTrafficAheadWithinItsRangeAndOncePerBlast) {
  MakeTemplateCar(20.0f, 30.0f);
  // `moved` is how many lane-change messages the target must get: 1 although the horn is pressed
  // twice, 0 when it is out of range or not traffic.
  struct Case {
    const char* what;
    float ahead;
    const char* tag;
    int moved;
  };
  const Case cases[] = {
      {"traffic 40 m ahead", 40.0f, "Traffic", 1},
      {"traffic 90 m ahead", 90.0f, "Traffic", 0},
      {"a barrier 30 m ahead", 30.0f, "Untagged", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::GameObject* target = Obstacle(c.ahead, c.tag);
    // Made anew for each case and before the horn sounds, so it holds this target's lines and none
    // from the case before.
    engine::LogCapture log(false);
    // Pressed twice within 0.7 s: one blast.
    engine::SendMessage(car, msg::ActivateHorn);
    // 5 frames of 0.02 s are 0.1 s, well inside the 0.7 s. The 40 frames after the second press
    // bring the total to 0.9 s, by which time the horn must be ready again.
    Frames(5);
    engine::SendMessage(car, msg::ActivateHorn);
    Frames(40);
    EXPECT_EQ(target->GetComponent<Probe>()->Count("OnChangeLaneDipper"), c.moved);
    // The barrier at 30 m is logged as hit as well, though it is not told to change lane: range
    // decides the hit, the tag decides the move.
    if (c.ahead < 70.0f) {
      EXPECT_TRUE(log.Contains(target->name())) << "the hit is logged";
    }
    EXPECT_EQ(log.Contains("Changing Lane ===!==="), c.moved == 1);
    EXPECT_TRUE(effects->CanActiveHorn());
    EXPECT_FALSE(effects->LightsActive());
    // The frame after the destroy lets the target go before the next one is placed in the same
    // lane.
    engine().Destroy(target);
    Frames(1);
  }
  // Three cases with two presses each give three sounds, as the second press is dropped. The car's
  // probe counts across all the cases.
  EXPECT_EQ(carProbe->Count("PlayPlayerSound"), 3);
}

TEST_F(EffectsTest, TheDipperFlashesTheLightsForOneAndAHalfSeconds) {
  MakeTemplateCar();
  ASSERT_EQ(effects->tunnelLights.size(), 1u);
  EXPECT_FALSE(Visible("HeadLights"));
  engine::SendMessage(car, msg::ActivateDipper);
  EXPECT_TRUE(Visible("HeadLights"));
  engine::SendMessage(car, msg::ActivateDipper);  // ignored while it flashes
  EXPECT_EQ(carProbe->Count("PlayPlayerSound"), 1);
  // 70 frames are 1.4 s, just short of the end, and 10 more make 1.6 s, just past it.
  Frames(70);
  EXPECT_TRUE(Visible("HeadLights"));
  Frames(10);
  EXPECT_FALSE(Visible("HeadLights"));
  EXPECT_TRUE(effects->CanActiveDipper());
}

TEST_F(EffectsTest, DraftingFiveCarsInARowStepsTheTrailsUpToTheComboLimit) {
  MakeTemplateCar();
  run->maxCombo = 4;
  // level: the trails playing (1 left, 2 right, 3 both)
  const int expectedLevel[] = {0, 1, 2, 3, 3};
  // Both tables are indexed by call. With maxCombo 4 the levels run from 0 to 3, so the fifth call
  // stays at 3. Levels 0 and 1 play the left trail, level 2 both and level 3 the right.
  const int expectedTrails[] = {1, 1, 3, 2, 2};
  for (int i = 0; i < 5; ++i) {
    backwash->ActivateBackwashEffect();
    EXPECT_EQ(backwash->BackwashFxLevel(), expectedLevel[i]) << i;
    EXPECT_EQ(backwash->PlayingTrails(), expectedTrails[i]) << i;
  }
  EXPECT_FLOAT_EQ(backwash->backwashFXMultipliers[0], 2.0f * 1.3f);
  EXPECT_FLOAT_EQ(backwash->backwashFXMultipliers[1], 1.0f * 2.6f);
  // The world's offset spreads the trail's two streaks.
  EXPECT_FLOAT_EQ(car->Find("RearBackwashL/Fx_Backwash1/fx_1")->transform().localPosition().x, 0.65f);
  EXPECT_FLOAT_EQ(car->Find("RearBackwashL/Fx_Backwash1/fx_2")->transform().localPosition().x, -0.65f);
  // A hit ends it.
  engine::SendMessage(car, msg::PalyerHasCollided);
  // -1 means no level at all; 0 is already the first one, with a trail playing.
  EXPECT_EQ(backwash->BackwashFxLevel(), -1);
  EXPECT_EQ(backwash->PlayingTrails(), 0);

  // Slipping in behind a real car starts level 0.
  Place(Vector3G(LaneCentre(PlayerDynamics::kMiddleLane), 0.0f, 20.0f), 30.0f);
  // Starts 10 m ahead of the car at the same speed, so the car stays behind it without running
  // into it.
  MakeBlocker(Vector3G(LaneCentre(PlayerDynamics::kMiddleLane), 0.0f, 30.0f), 30.0f);
  ASSERT_GE(FramesUntil([&] { return backwash->IsInDraft(); }, 50), 0);
  EXPECT_EQ(backwash->BackwashFxLevel(), 0);
  EXPECT_EQ(backwash->PlayingTrails(), 1);
}

TEST_F(EffectsTest, AnyCarWithoutRearNodesDraftsWithoutTrails) {
  MakeCar();
  backwash->ActivateBackwashEffect();
  EXPECT_EQ(backwash->BackwashFxLevel(), -1);
  // Nothing to compare here: switching off trails that were never there just has to get through.
  backwash->DeactivateBackwashEffect();
}

TEST(EngineSound, PitchRisesWithSpeedUpToItsCap) {
  struct Case {
    float speed;
    bool dead;
    float pitch;
  };
  // The pitch climbs from the idle 0.5 by 0.015 per unit of speed: 50 gives 0.5 + 0.75 = 1.25. At
  // 126.7 the line reaches 2.4005, so that case sits right at the cap of 2.4. Reversing and being
  // dead both give the idle pitch.
  for (const Case& c : {Case{0, false, 0.5f}, Case{-10, false, 0.5f}, Case{50, false, 1.25f},
                        Case{100, false, 2.0f}, Case{126.7f, false, 2.4f}, Case{200, false, 2.4f},
                        Case{100, true, 0.5f}}) {
    EXPECT_NEAR(PlayerSounds::EnginePitch(c.speed, c.dead, 0.5f), c.pitch, 1e-3f) << c.speed << " " << c.dead;
  }
}

TEST_F(EffectsTest, TheEngineStartsWithSpeedFollowsItAndFallsAtDeath) {
  MakeTemplateCar(20.0f, 0.0f);
  engine::AudioSource* engineSource = playerSounds->engineSource.get();
  ASSERT_NE(engineSource, nullptr);
  EXPECT_EQ(engineSource->clip(), sounds->engineLoop);
  body->SetVelocity(Vector3G(0, 0, 40));
  Frames(2);
  ASSERT_TRUE(engineSource->isPlaying());
  // The expected pitch comes from the dynamics' own speed, not from the 40 given to the body, so
  // the test does not depend on how the two relate.
  EXPECT_NEAR(engineSource->pitch(), PlayerSounds::EnginePitch(dynamics->Speed(), false, 0.5f), 1e-4f);
  dynamics->OnDead();
  Frames(1);
  EXPECT_FLOAT_EQ(engineSource->pitch(), 0.5f);

  // The music fade ducks the engine with it.
  playerSounds->UpdatePlayerEngineVolume(0.3f);
  EXPECT_FLOAT_EQ(engineSource->volume(), 0.3f);
  // After a car swap it comes back at full volume.
  engine::SendMessage(car, msg::OnChangePlayerCar);
  // 60 frames are 1.2 s, enough for the delay timer to run below zero and the volume to come back
  // from 0.3.
  Frames(60);
  EXPECT_FLOAT_EQ(engineSource->volume(), 1.0f);
  EXPECT_LT(playerSounds->engineSourceDelayTimer, 0.0f);
}

TEST_F(EffectsTest, AFourthSoundWhileThreePlayIsDropped) {
  MakeTemplateCar();
  // No frame passes between the calls, so the first three clips are still playing when the nitro
  // one asks for a source.
  for (auto type : {PlayerSoundsType::Hit, PlayerSoundsType::Horn, PlayerSoundsType::Dipper, PlayerSoundsType::Nitro}) {
    playerSounds->PlayPlayerSound(type);
  }
  const auto& sources = playerSounds->playerSources;
  EXPECT_TRUE(sources[0]->isPlaying());
  // A hit may play any of the bangs, so the test accepts whichever was taken.
  EXPECT_TRUE(std::find(sounds->bangs.begin(), sounds->bangs.end(), sources[0]->clip()) != sounds->bangs.end());
  EXPECT_EQ(sources[1]->clip(), sounds->horn);
  EXPECT_EQ(sources[2]->clip(), sounds->dipper);
  for (const auto& s : sources) EXPECT_NE(s->clip(), sounds->nitroStartClip);
}

TEST_F(EffectsTest, TheShadowStaysOnTheRoadAndTurnsOnlyWithTheHeading) {
  engine::GameObject* carObject = engine().CreateObject("Car");
  engine::GameObject* shadowObject = engine().CreateObject("Shadow", carObject);
  shadowObject->transform().SetLocalPosition(Vector3G(0.2f, 0.0f, -0.4f));
  auto* shadow = shadowObject->AddComponent<PlayerShadow>();
  shadow->playerRef = carObject;
  shadow->terrainHeight = 0.5f;
  shadow->shadowVerticalOffset = -0.5f;
  Step(kFrame);
  carObject->transform().SetPositionAndRotation(Vector3G(4, 3, 10), QuaternionG::Euler(15, 30, 20));
  Step(kFrame);
  // Terrain height and offset cancel out, 0.5 - 0.5 = 0, and the car is at y = 3, which leaves 0 -
  // 3 = -3 in local terms.
  EXPECT_NEAR(shadowObject->transform().localPosition().y, -3.0f, 1e-4f);
  EXPECT_NEAR(shadowObject->transform().localPosition().x, 0.2f, 1e-4f);
  const Vector3G e = shadowObject->transform().eulerAngles();
  EXPECT_NEAR(e.x, 0.0f, 0.01f);
  EXPECT_NEAR(e.z, 0.0f, 0.01f);
  // The heading is the forward vector flattened onto the road, in degrees, so the car's pitch and
  // roll do not enter into it.
  const Vector3G f = carObject->transform().forward();
  EXPECT_NEAR(e.y, std::atan2(f.x, f.z) * 57.29578f, 0.01f);

  // On the shipped car it shows from its first frame (a car made after the
  // run's start never hears "OnStartGame"), just above the road.
  MakeTemplateCar();
  EXPECT_TRUE(Visible("Shadow"));
  // Hidden by hand first, so that being visible afterwards shows the start message brought it
  // back.
  car->Find("Shadow")->SetActive(false);
  engine::BroadcastMessage(root, msg::OnStartGame);
  Step(kFrame);
  EXPECT_TRUE(Visible("Shadow"));
  EXPECT_NEAR(car->Find("Shadow")->transform().position().y, 0.02f, 1e-3f);
}

TEST_F(EffectsTest, TheWheelsTurnByTheDistanceDriven) {
  MakeTemplateCar(20.0f, 30.0f);
  engine::GameObject* wheel = car->Find("player/ROOT/TiresLeft/Wheel_FL");
  ASSERT_NE(wheel->GetComponent<PlayerWheelsRotation>(), nullptr);
  const Vector3G before = wheel->transform().up();
  Step(kFrame);
  // One step at 30 m/s with the radius of 1: 0.6 rad about the wheel's x.
  const float turned = Vector3G::Angle(before, wheel->transform().up());
  // 0.02 s at 30 m/s is 0.6 m, and with radius 1 that is 0.6 rad, about 34.4 degrees.
  EXPECT_NEAR(turned, 0.02f * body->velocity().magnitude() * 57.29578f, 0.5f);
  // The old up vector is still at right angles to the wheel's x axis, so the turn was about that
  // axis alone.
  EXPECT_NEAR(Vector3G::Dot(before, wheel->transform().right()), 0.0f, 1e-3f);
}

TEST_F(EffectsTest, TheFlyRideLiftsTheCarRefillsTheTimeAndLandsAfterItsTime) {
  MakeTemplateCar(20.0f, 30.0f);
  engine::Collider* fly = effects->FlyCollider.get();
  ASSERT_NE(fly, nullptr);
  EXPECT_FALSE(fly->enabled());
  effects->FlyPlayer();
  Frames(60);
  EXPECT_TRUE(effects->IsFlyActive());
  EXPECT_TRUE(fly->enabled());
  EXPECT_TRUE(Visible("Wings"));
  EXPECT_NEAR(car->transform().position().y, 5.0f, 0.1f);
  EXPECT_EQ(run->refills, 1);
  EXPECT_EQ(run->nitroFired, 1);
  // Counted on top of the 60 frames already flown, so the check falls well after the ride's end
  // and leaves time for the descent.
  Frames(static_cast<int>((effects->flyTime + 1.2f) / kFrame));
  EXPECT_FALSE(effects->IsFlyActive());
  EXPECT_FALSE(fly->enabled());
  EXPECT_NEAR(car->transform().position().y, 0.0f, 0.05f);
  // One refill came during the ride and the second by the time it was over.
  EXPECT_EQ(run->refills, 2);
}

}  // namespace

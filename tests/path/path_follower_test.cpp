// Following a route: arriving once, pausing for as long as it takes, the
// three loop modes, standing still at time scale 0, a moved end point seen
// at the next start, facing, and bodies that ride along.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/component_decl.h"
#include "engine/core/json_file.h"

#include "engine/core/time.h"
#include "engine/path/path_follower.h"
#include "engine/path/wheel_spinner.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "path/path_fixture.h"

namespace {

struct TriggerCounter : engine::Component {
  ENGINE_COMPONENT(TriggerCounter)
public:
  int enters = 0;
  void OnTriggerEnter(engine::Collider*) override { ++enters; }
};
ENGINE_DEFINE_COMPONENT(TriggerCounter)
void TriggerCounter::Declare(engine::ComponentDecl<TriggerCounter>&) {}

// True when q turns `degrees` about the x axis (either sign of q).
bool TurnedAboutX(const QuaternionG& q, float degrees) {
  const QuaternionG e = QuaternionG::AngleAxis(degrees, {1, 0, 0});
  return std::fabs(q.x * e.x + q.y * e.y + q.z * e.z + q.w * e.w) > 0.99999f;
}

class PathFollowerTest : public PathFixture {
protected:
  // A follower on a new object, disabled until the test enables it, as
  // the game does.
  engine::PathFollower* MakeFollower(engine::Path* path, float speed, engine::PathLoopMode mode) {
    engine::GameObject* o = engine().CreateObject("Walker");
    auto* f = o->AddComponent<engine::PathFollower>();
    f->SetEnabled(false);
    f->path = path;
    f->speed = speed;
    f->loop = mode;
    return f;
  }
  static Vector3G Pos(const engine::PathFollower* f) { return f->gameObject()->transform().position(); }
};

TEST_F(PathFollowerTest, OnceReachesTheEndAndArrivesExactlyOnce) {
  engine::Path* path = MakePath({{0, 0, 0}, {10, 0, 0}});
  engine::PathFollower* f = MakeFollower(path, 5.0f, engine::PathLoopMode::Once);
  int arrivals = 0;
  f->onArrive = [&arrivals] { ++arrivals; };
  Frames(10);
  ExpectNear(Pos(f), {0, 0, 0});  // a disabled follower waits
  f->SetEnabled(true);
  Seconds(1.0);
  EXPECT_NEAR(Pos(f).x, 5.0f, 0.1f);
  EXPECT_FALSE(f->isFinished());
  EXPECT_EQ(arrivals, 0);
  Seconds(1.5);
  EXPECT_TRUE(f->isFinished());
  EXPECT_EQ(arrivals, 1);
  ExpectNear(Pos(f), {10, 0, 0});
  Seconds(2.0);
  EXPECT_EQ(arrivals, 1);
  ExpectNear(Pos(f), {10, 0, 0});

  // Enabling again starts a new walk, which arrives once more.
  f->SetEnabled(false);
  f->SetEnabled(true);
  EXPECT_FALSE(f->isFinished());
  ExpectNear(Pos(f), {0, 0, 0});
  Seconds(2.5);
  EXPECT_EQ(arrivals, 2);
}

TEST_F(PathFollowerTest, PauseHoldsWithoutATimeLimitUntilResumed) {
  engine::Path* path = MakePath({{0, 0, 0}, {100, 0, 0}});
  engine::PathFollower* f = MakeFollower(path, 10.0f, engine::PathLoopMode::Once);
  f->SetEnabled(true);
  Seconds(1.0);
  f->Pause();
  const Vector3G held = Pos(f);
  Steps(600, 0.25);  // two and a half minutes
  EXPECT_TRUE(f->isPaused());
  ExpectNear(Pos(f), held);
  f->Pause();  // pausing twice needs one resume
  f->Resume();
  EXPECT_FALSE(f->isPaused());
  Seconds(1.0);
  EXPECT_NEAR(Pos(f).x, held.x + 10.0f, 0.2f);
  EXPECT_FALSE(f->isFinished());
}

TEST_F(PathFollowerTest, LoopModesGoRoundStartOverOrTurnBack) {
  struct Case {
    const char* name;
    bool closed;
    engine::PathLoopMode mode;
    double seconds;
    Vector3G expected;
    int direction;
  };
  // Square loop of 40 m or an open 10 m line, at 4 m/s.
  const Case cases[] = {
      {"closed loop, 1.25 laps", true, engine::PathLoopMode::Loop, 12.5, {10, 0, 0}, 1},
      {"open loop starts over", false, engine::PathLoopMode::Loop, 3.0, {2, 0, 0}, 1},
      {"ping-pong on the way back", false, engine::PathLoopMode::PingPong, 3.5, {6, 0, 0}, -1},
      {"ping-pong out again", false, engine::PathLoopMode::PingPong, 5.5, {2, 0, 0}, 1},
      {"once stops at the end", false, engine::PathLoopMode::Once, 9.0, {10, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Path* path = c.closed ? MakePath({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true)
                                  : MakePath({{0, 0, 0}, {10, 0, 0}});
    engine::PathFollower* f = MakeFollower(path, 4.0f, c.mode);
    f->SetEnabled(true);
    Seconds(c.seconds);
    ExpectNear(Pos(f), c.expected, 0.05f);
    EXPECT_EQ(f->direction(), c.direction);
    EXPECT_EQ(f->isFinished(), c.mode == engine::PathLoopMode::Once);
    engine().Destroy(f->gameObject());
  }
}

TEST_F(PathFollowerTest, TimeScaleZeroStopsItAndScaledTimeSlowsIt) {
  engine::Path* path = MakePath({{0, 0, 0}, {100, 0, 0}});
  engine::PathFollower* f = MakeFollower(path, 10.0f, engine::PathLoopMode::Once);
  f->SetEnabled(true);
  Seconds(1.0);
  const float x = Pos(f).x;
  engine::Time::SetTimeScale(0.0f);
  Seconds(5.0);
  EXPECT_FLOAT_EQ(Pos(f).x, x);
  engine::Time::SetTimeScale(0.5f);
  Seconds(2.0);
  EXPECT_NEAR(Pos(f).x, x + 10.0f, 0.2f);
  engine::Time::SetTimeScale(1.0f);
}

// A passenger's route ends at a point the game moves to the truck's door
// just before enabling the follower.
TEST_F(PathFollowerTest, EnablingReadsAMovedEndPointAgain) {
  engine::GameObject* route = engine().CreateObject("Route");
  engine().CreateObject("Start", route)->transform().SetPosition({0, 0, 0});
  engine::GameObject* end = engine().CreateObject("EndPosition", route);
  end->transform().SetPosition({4, 0, 0});
  auto* path = route->AddComponent<engine::Path>();
  engine::PathFollower* f = MakeFollower(path, 4.0f, engine::PathLoopMode::Once);
  int arrivals = 0;
  f->onArrive = [&arrivals] { ++arrivals; };
  EXPECT_FLOAT_EQ(path->Length(), 4.0f);  // read before the move

  end->transform().SetPosition({0, 0, 12});
  f->SetEnabled(true);
  Seconds(2.0);
  EXPECT_FALSE(f->isFinished()) << "still using the old, shorter route";
  Seconds(1.5);
  EXPECT_EQ(arrivals, 1);
  ExpectNear(Pos(f), {0, 0, 12});

  f->SetEnabled(false);
  end->transform().SetPosition({-8, 0, 0});
  f->SetEnabled(true);
  Seconds(2.5);
  EXPECT_EQ(arrivals, 2);
  ExpectNear(Pos(f), {-8, 0, 0});
}

TEST_F(PathFollowerTest, FacesAlongTheRouteWithYawOnlyAndTurnRate) {
  // Up a ramp along +x.
  engine::Path* ramp = MakePath({{0, 0, 0}, {10, 10, 0}});
  engine::PathFollower* pitched = MakeFollower(ramp, 2.0f, engine::PathLoopMode::PingPong);
  engine::PathFollower* level = MakeFollower(ramp, 2.0f, engine::PathLoopMode::PingPong);
  level->yawOnly = true;
  pitched->SetEnabled(true);
  level->SetEnabled(true);
  Seconds(1.0);
  ExpectNear(pitched->transform().forward(), Vector3G(1, 1, 0).normalized());
  ExpectNear(level->transform().forward(), {1, 0, 0});
  ExpectNear(level->transform().up(), {0, 1, 0});
  Seconds(8.0);  // on the way back down
  ASSERT_EQ(level->direction(), -1);
  ExpectNear(level->transform().forward(), {-1, 0, 0});

  // With a turn rate the corner is taken over time, not at once.
  engine::Path* corner = MakePath({{0, 0, 0}, {1, 0, 0}, {1, 0, 20}});
  engine::PathFollower* turner = MakeFollower(corner, 2.0f, engine::PathLoopMode::Once);
  turner->turnSpeed = 90.0f;
  turner->SetEnabled(true);
  ExpectNear(turner->transform().forward(), {1, 0, 0});  // placed facing the first leg
  Seconds(0.75);  // past the corner by half a metre
  const Vector3G mid = turner->transform().forward();
  EXPECT_GT(mid.x, 0.2f);
  EXPECT_GT(mid.z, 0.2f);
  Seconds(1.5);
  ExpectNear(turner->transform().forward(), {0, 0, 1});
}

// Traffic is a kinematic body on a path: its trigger must move with it.
// A dynamic walker is held on the route instead of falling away.
TEST_F(PathFollowerTest, KinematicBodyFollowsAndDynamicBodyStaysOnTheRoute) {
  engine::GameObject* zone = engine().CreateObject("Zone");
  zone->transform().SetPosition({20, 0, 0});
  zone->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);

  engine::Path* road = MakePath({{0, 0, 0}, {30, 0, 0}});
  engine::PathFollower* car = MakeFollower(road, 10.0f, engine::PathLoopMode::Once);
  auto* body = car->gameObject()->AddComponent<engine::Rigidbody>();
  body->SetIsKinematic(true);
  car->gameObject()->AddComponent<engine::BoxCollider>();
  auto* counter = car->gameObject()->AddComponent<TriggerCounter>();
  car->SetEnabled(true);
  Seconds(1.0);
  EXPECT_EQ(counter->enters, 0);
  // The body takes the pose at the next step: at most one frame behind.
  ExpectNear(body->position(), Pos(car), 10.0f / 60.0f + 1e-3f);
  Seconds(1.2);
  EXPECT_EQ(counter->enters, 1);

  engine::Path* walk = MakePath({{0, 5, 50}, {0, 5, 60}});
  engine::PathFollower* walker = MakeFollower(walk, 1.0f, engine::PathLoopMode::Once);
  auto* falling = walker->gameObject()->AddComponent<engine::Rigidbody>();
  walker->gameObject()->AddComponent<engine::BoxCollider>();
  walker->SetEnabled(true);
  Seconds(3.0);
  EXPECT_NEAR(Pos(walker).y, 5.0f, 0.05f);
  EXPECT_NEAR(Pos(walker).z, 53.0f, 0.1f);
  EXPECT_LT(falling->velocity().magnitude(), 0.5f);
}

// Level data names these types and fields; the follower waits disabled
// until the game enables it.
TEST_F(PathFollowerTest, LoadsFromSceneData) {
  std::string error;
  auto doc = engine::ParseJsonText(R"({"format": "scene", "version": 1, "objects": [
    {"name": "Loop", "components": [{"type": "Path", "closed": true, "smooth": false,
                                     "points": [[0, 0, 0], [8, 0, 0], [8, 0, 8]]}]},
    {"name": "Walk", "components": [{"type": "Path"}], "children": [
      {"name": "A", "position": [0, 0, 0]}, {"name": "B", "position": [0, 0, 6]}]},
    {"name": "Car", "components": [
      {"type": "PathFollower", "path": "Loop", "speed": 8, "loop": "PingPong", "yawOnly": true},
      {"type": "WheelSpinner", "radius": 0.4, "stop": true}]},
    {"name": "Passenger", "components": [
      {"type": "PathFollower", "enabled": false, "path": "Walk", "speed": 3, "loop": "Once"}]}
  ]})", "path_scene.json", error);
  ASSERT_TRUE(doc.has_value()) << error;
  engine::LogCapture log(false);
  ASSERT_NE(engine().scenes().LoadFromJson(*doc, "path_scene.json", engine::LoadMode::Single), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  auto* car = engine().Find("Car")->GetComponent<engine::PathFollower>();
  auto* passenger = engine().Find("Passenger")->GetComponent<engine::PathFollower>();
  EXPECT_EQ(car->loop, engine::PathLoopMode::PingPong);
  EXPECT_TRUE(car->yawOnly);
  EXPECT_TRUE(engine().Find("Car")->GetComponent<engine::WheelSpinner>()->stop);
  EXPECT_FLOAT_EQ(car->path->Length(), 8.0f + 8.0f + std::sqrt(128.0f));
  Seconds(1.0);
  EXPECT_NEAR(Pos(car).x, 8.0f, 0.15f);
  ExpectNear(Pos(passenger), {0, 0, 0});
  passenger->SetEnabled(true);
  Seconds(2.5);
  EXPECT_TRUE(passenger->isFinished());
  ExpectNear(Pos(passenger), {0, 0, 6});
}

}  // namespace

namespace {

TEST_F(PathFixture, WheelsTurnByDistanceRolledAndHoldWhenStopped) {
  engine::GameObject* car = engine().CreateObject("Car");
  engine::GameObject* front = engine().CreateObject("FrontWheel", car);
  engine::GameObject* rear = engine().CreateObject("RearWheel", car);
  auto* spinner = car->AddComponent<engine::WheelSpinner>();
  spinner->radius = 0.5f;
  Frames(1);
  // One metre forward on a 0.5 m wheel: 2 radians.
  car->transform().SetPosition({0, 0, 1});
  Frames(1);
  EXPECT_NEAR(spinner->angle(), 114.59f, 0.05f);
  EXPECT_TRUE(TurnedAboutX(front->transform().localRotation(), 114.59f));
  EXPECT_TRUE(TurnedAboutX(rear->transform().localRotation(), 114.59f));
  // Backwards undoes it.
  car->transform().SetPosition({0, 0, 0.5f});
  Frames(1);
  EXPECT_NEAR(spinner->angle(), 57.30f, 0.05f);

  spinner->stop = true;
  const QuaternionG held = front->transform().localRotation();
  car->transform().SetPosition({0, 0, 5});
  Frames(1);
  EXPECT_EQ(front->transform().localRotation(), held);
  // Released: only new movement counts, not what passed while stopped.
  spinner->stop = false;
  Frames(1);
  EXPECT_EQ(front->transform().localRotation(), held);
  car->transform().SetPosition({0, 0, 5.5f});
  Frames(1);
  EXPECT_NEAR(spinner->angle(), 114.59f, 0.05f);

  // Sideways movement is not rolling; an explicit list limits the wheels.
  spinner->wheels = {rear};
  car->transform().SetPosition({3, 0, 5.5f});
  Frames(1);
  EXPECT_NEAR(spinner->angle(), 114.59f, 0.05f);
  car->transform().SetPosition({3, 0, 6.0f});
  Frames(1);
  EXPECT_TRUE(TurnedAboutX(rear->transform().localRotation(), 171.89f));
  EXPECT_TRUE(TurnedAboutX(front->transform().localRotation(), 114.59f));
}

}  // namespace

// The endless autopilot and what stands still on the road: a row of
// road-works barriers put in its lane 200 m ahead (where the road works put
// them) is seen in time and passed in another lane at full speed; a car
// stopped right behind a barrier steers out and drives on instead of
// standing there until its time runs out.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "framework/game_core.h"
#include "framework/message_args.h"
#include "framework/objects_pool.h"
#include "math/utils.h"
#include "player/player_dynamics.h"
#include "progress/player_data_persistant.h"
#include "road/track_obstacles_manager.h"
#include "run/endless_autoplay.h"
#include "test_support/endless_scene_fixture.h"
#include "traffic/enemies_manager.h"
#include "traffic/road_block_activity.h"
#include "traffic/spawn_manager.h"

namespace {

// A barrier's half width across the road and the car's, m.
constexpr float kBarrierHalfWidth = 1.6f;
constexpr float kCarHalfWidth = 0.95f;

class AutopilotBarrierTest : public EndlessSceneFixture {
protected:
  void SetUp() override {
    EndlessSceneFixture::SetUp();
    MakeEngine(7);
    LoadScene();
    if (HasFatalFailure()) return;
    // The valley world: its road bends and has road works (the barriers'
    // pool), here only the test's.
    run->gameObject()->GetComponent<EnemiesManager>()->spawnPolicePercentage = 0;
    run->gameObject()->GetComponent<TrackObstaclesManager>()->SetEnabled(false);
    spawner = run->gameObject()->GetComponent<SpawnManager>();
    Frame();  // the run controller reads the progress on its first frame
    PlayerDataPersistant::Instance()->UnlockWorld(1);
    RaceOnEmptyRoad(1);
    if (HasFatalFailure()) return;
    run->SetGameplayTime(600.0f);
    Drive(4.0);  // up to cruising speed
  }
  // Frames with the autopilot's thumb on the steering areas.
  void Drive(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) DriveFrame();
  }
  void DriveFrame() {
    pilot.Drive(*engine_);
    Frame();
  }
  float Z() { return Car()->PlayerRigidbody()->position().z; }
  float X() { return Car()->PlayerRigidbody()->position().x; }
  float Kmh() { return Car()->Speed() * Utils::ToKmh; }
  // The road's traffic lane nearest to the car's own lane.
  int RoadLaneOfTheCar() {
    const float c = PlayerDynamics::LaneCoefficient(Car()->CurrentLane());
    int best = 0;
    for (size_t k = 0; k < GameCore::lanes.size(); ++k) {
      if (std::fabs(GameCore::lanes[k] - c) < std::fabs(GameCore::lanes[static_cast<size_t>(best)] - c)) {
        best = static_cast<int>(k);
      }
    }
    return best;
  }
  // A barrier the spawner puts in road lane `lane`, 200 m + `zOffset`
  // ahead of the car.
  engine::GameObject* Barrier(int lane, float zOffset) {
    SpawnObstacleData d;
    d.obstaclesType = static_cast<int>(ObjectsPool::ObjectType::RoadBlocker);
    d.selectedLane = lane;
    d.zOffset = zOffset;
    const size_t before = spawner->ActiveOpponents().size();
    spawner->SpawnSingleObstacle(d);
    if (spawner->ActiveOpponents().size() != before + 1) return nullptr;
    engine::GameObject* o = spawner->ActiveOpponents().back().get();
    return o->GetComponent<RoadBlockActivity>() != nullptr ? o : nullptr;
  }

  EndlessAutopilot pilot{7};
  SpawnManager* spawner = nullptr;
};

TEST_F(AutopilotBarrierTest, ARowOfBarriersInItsLaneIsSeenEarlyAndPassedAtFullSpeed) {
  const float cruising = Kmh();
  ASSERT_GT(cruising, 200.0f);
  // Road works: ten barriers 14 m apart in the car's lane, from 200 m on.
  const int lane = RoadLaneOfTheCar();
  std::vector<engine::GameObject*> row;
  for (int i = 0; i < 10; ++i) {
    row.push_back(Barrier(lane, 14.0f * static_cast<float>(i)));
    ASSERT_NE(row.back(), nullptr);
  }
  const float firstZ = row.front()->transform().position().z;
  const float lastZ = row.back()->transform().position().z;

  // 70 m before the first barrier (a second at this speed) the car is out
  // of its way: it began to move well before that.
  float slowest = std::numeric_limits<float>::max();
  bool checked = false;
  for (int frame = 0; frame < 10 * 60 && Z() < lastZ + 10.0f; ++frame) {
    if (!checked && Z() >= firstZ - 70.0f) {
      checked = true;
      EXPECT_GT(std::fabs(X() - row.front()->transform().position().x), kBarrierHalfWidth + kCarHalfWidth)
          << "still in the barriers' lane 70 m before them";
    }
    DriveFrame();
    slowest = std::min(slowest, Kmh());
  }
  EXPECT_TRUE(checked);
  EXPECT_GT(Z(), lastZ + 10.0f) << "the car got past the row";
  EXPECT_GT(slowest, 0.9f * cruising) << "it touched a barrier";
}

TEST_F(AutopilotBarrierTest, ACarStoppedRightBehindABarrierSteersOutAndDrivesOn) {
  // The car at a stand, a barrier just ahead of its nose, and further on
  // barriers in every other lane: no lane is clear far ahead, so only
  // steering out past the first and back into its own lane gets it on.
  engine::Rigidbody* body = Car()->PlayerRigidbody();
  body->SetVelocity(Vector3G(0.0f, 0.0f, 0.0f));
  const int lane = RoadLaneOfTheCar();
  engine::GameObject* barrier = Barrier(lane, -196.6f);
  ASSERT_NE(barrier, nullptr);
  for (int k = 0; k < static_cast<int>(GameCore::lanes.size()); ++k) {
    if (k != lane) ASSERT_NE(Barrier(k, -130.0f), nullptr);
  }
  const float barrierZ = barrier->transform().position().z;
  ASSERT_LT(barrierZ - Z(), 4.0f);
  ASSERT_LT(std::fabs(X() - barrier->transform().position().x), kBarrierHalfWidth + kCarHalfWidth)
      << "the barrier is in the car's way";

  // A player steers round within a few seconds and is away.
  EXPECT_TRUE(Until(
      [&] {
        pilot.Drive(*engine_);
        return Z() > barrierZ + 80.0f && Kmh() > 100.0f;
      },
      6.0))
      << "stuck at z " << Z() << " (barrier at " << barrierZ << "), " << Kmh() << " km/h";
}

}  // namespace

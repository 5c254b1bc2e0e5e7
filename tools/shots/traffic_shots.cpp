// Pictures of the endless road's traffic (offscreen, chase camera): dense
// traffic, a coin row ahead, a crash with its explosion, a stretch of road
// works, and the second ambient of a world.
//
//   shots traffic [--out FOLDER] [width] [height]

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/engine_setup.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/messaging.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_service.h"
#include "engine/render/window.h"
#include "framework/game_core.h"
#include "framework/messages.h"
#include "player/player_dynamics.h"
#include "progress/player_data_persistant.h"
#include "road/track_obstacles_manager.h"
#include "run/endless_autoplay.h"
#include "run/game_play.h"
#include "traffic/opponent_dynamics.h"
#include "traffic/spawn_manager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
using T = ObjectsPool::ObjectType;

struct Session {
  engine::ManualClock clock;
  std::unique_ptr<engine::Engine> engine;
  engine::RenderService* render = nullptr;
  GamePlay* run = nullptr;
  SpawnManager* spawner = nullptr;

  bool Open(int width, int height, int world) {
    engine::EngineConfig config;
    config.clock = &clock;
    config.seeded = true;
    config.seed = 11;
    engine = std::make_unique<engine::Engine>(config);
    RegisterGameComponents();
    std::string error;
    engine::WindowConfig windowConfig;
    windowConfig.width = width;
    windowConfig.height = height;
    windowConfig.hidden = true;
    std::unique_ptr<engine::Window> window = engine::Window::Create(windowConfig, &error);
    if (!window) {
      std::fprintf(stderr, "traffic shots: no window: %s\n", error.c_str());
      return false;
    }
    ServiceSetup setup;
    setup.window = std::move(window);
    InstallServices(*engine, std::move(setup));
    render = engine->GetService<engine::RenderService>();
    if (!engine->scenes().LoadNow(engine->scenes().BuildIndexOf("1-Main"))) return false;
    // The store is read at the scene's first frame; the world is opened after.
    Frames(10);
    PlayerDataPersistant::Instance()->UnlockWorld(world);
    if (!TapIntoRun(*engine, clock, world)) return false;
    run = engine->FindObjectOfType<GamePlay>();
    spawner = engine->FindObjectOfType<SpawnManager>();
    // Past the ready-go, racing.
    for (int i = 0; i < 600 && run != nullptr && !run->Gameplaystarted(); ++i) Frames(1);
    Frames(120);
    return run != nullptr && spawner != nullptr;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      if (run != nullptr && run->Gameplaystarted() && run->GameplayTime() < 10.0f) run->SetGameplayTime(60.0f);
      clock.Advance(kFrame);
      engine->Tick();
    }
  }
  void Shot(const std::string& path) {
    render->RequestScreenshot(path);
    Frames(1);
    std::printf("%s\n", path.c_str());
  }
  // A traffic car `ahead` metres in front of the player car, in `lane`.
  OpponentDynamics* Car(int lane, float ahead) {
    SpawnableObjectClass kind(T::TrafficVehicle, 1, 80, 80, 80, 80);
    return spawner->SpawnObject(kind, 1, 0.0f, lane, Vector3G(0.0f, 0.0f, ahead - SpawnManager::kSpawnAhead));
  }
  int PlayerTrafficLane() {
    engine::GameObject* p = engine->FindWithTag("Player");
    PlayerDynamics* d = p != nullptr ? p->GetComponent<PlayerDynamics>() : nullptr;
    return d != nullptr ? d->CurrLaneTraffic() : 2;
  }
};

}  // namespace

int TrafficShots(int argc, char** argv) {
  const std::string out = argv[1];
  const int width = argc > 2 ? std::atoi(argv[2]) : 1280;
  const int height = argc > 3 ? std::atoi(argv[3]) : 720;
  int failures = 0;
  {
    Session s;
    if (!s.Open(width, height, 0)) return 1;
    // Dense traffic: every lane busy from 25 to 160 m ahead.
    const int lane = s.PlayerTrafficLane();
    for (int k = 0; k < 5; ++k) {
      for (int l = 0; l < 5; ++l) {
        if (l == lane && k < 2) continue;  // room in front of the car
        s.Car(l, 25.0f + 30.0f * static_cast<float>(k) + 7.0f * static_cast<float>(l));
      }
    }
    s.Frames(20);
    s.Shot(out + "/traffic_dense.png");
    failures += s.spawner->__opponents.Count() >= 20 ? 0 : 1;
    s.spawner->DestroyAllObjects();

    // A coin row in the car's lane.
    SpawnableObjectClass coins(T::BonusCoin, 2, 150, 180, 180, 200);
    s.spawner->SpawnObject(coins, 5, 5.0f, s.PlayerTrafficLane(), Vector3G(0.0f, 0.0f, 22.0f - 205.0f));
    s.Frames(5);
    s.Shot(out + "/traffic_coin_row.png");

    // A crash: a car just ahead blows up.
    OpponentDynamics* victim = s.Car((s.PlayerTrafficLane() + 1) % 5, 16.0f);
    s.Car((s.PlayerTrafficLane() + 3) % 5, 40.0f);
    s.Frames(2);
    if (victim != nullptr) victim->CarDestroy();
    s.Frames(14);
    s.Shot(out + "/traffic_crash.png");
    failures += victim != nullptr && victim->IsExploded() ? 0 : 1;
  }
  {
    // Road works in a world that has them.
    Session s;
    if (!s.Open(width, height, 1)) return 1;
    TrackObstaclesManager* works = s.run->gameObject()->GetComponent<TrackObstaclesManager>();
    if (works == nullptr) return 1;
    for (int i = 0; i < 60 * 30 && !works->RoadWorksRunning(); ++i) s.Frames(1);
    // Until the first barriers have come within sight.
    s.Frames(150);
    s.Shot(out + "/traffic_road_works.png");
    failures += works->RoadWorksStarted() > 0 ? 0 : 1;
  }
  {
    // The second ambient of world 2.
    Session s;
    if (!s.Open(width, height, 2)) return 1;
    if (s.run->EnvironmentSceneGo) {
      const auto& ambients = GameCore::Instance()->CurrentWorldInfo().trackInfo.trackDataList;
      if (ambients.size() > 1) {
        engine::SendMessage(s.run->EnvironmentSceneGo.get(), msg::ChangeAmbient, ambients[1].trackStartID);
      }
    }
    // The blocks already laid out ahead have to go by first.
    s.Frames(60 * 25);
    s.Shot(out + "/traffic_second_ambient.png");
  }
  return failures == 0 ? 0 : 1;
}

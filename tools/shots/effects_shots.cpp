// Pictures of the player car's effects in an endless run, from the chase
// camera (offscreen): the shield bubble, the magnet's ring, the draft's
// streaks with the slipstream trails at their strongest, nitro flames, and
// the head-lights of a horn blast; then a police car escorting the player with
// its light bar flashing, and a road block of police cars across the lanes.
//
//   shots effects [--out FOLDER] [width] [height]

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/messaging.h"
#include "framework/messages.h"
#include "player/player_backwash.h"
#include "player/player_dynamics.h"
#include "player/player_effects.h"
#include "run/endless_autoplay.h"
#include "run/game_play.h"
#include "traffic/enemies_manager.h"
#include "tools/shots/shot_session.h"
#include "traffic/police_activity.h"

int EffectsShots(int argc, char** argv) {
  const std::string out = argv[1];
  const int width = argc > 2 ? std::atoi(argv[2]) : 1280;
  const int height = argc > 3 ? std::atoi(argv[3]) : 720;

  ShotSession session("effects shots", out, width, height);
  if (!session.Open("1-Main")) return 1;
  engine::Engine& engine = session.engine();
  engine::ManualClock& clock = session.clock();
  auto frames = [&](int n) { session.Frames(n); };
  auto shot = [&](const std::string& name) { session.Shot(name); };
  GamePlay* run = engine.FindObjectOfType<GamePlay>();
  if (run == nullptr) return 1;
  if (!TapIntoRun(engine, clock, 0)) return 1;
  for (int i = 0; i < 600 && !run->Gameplaystarted(); ++i) frames(1);
  frames(120);
  run->SetGameplayTime(60.0f);
  engine::GameObject* car = engine.FindWithTag("Player");
  auto* effects = car != nullptr ? car->GetComponent<PlayerEffects>() : nullptr;
  auto* backwash = car != nullptr ? car->GetComponent<PlayerBackwash>() : nullptr;
  if (effects == nullptr || backwash == nullptr) return 1;

  engine::SendMessage(car, msg::ActivateShieldFx, true);
  frames(20);
  shot("effects_shield.png");
  engine::SendMessage(car, msg::ActivateShieldFx, false);
  engine::SendMessage(car, msg::ActivateMagnetFx, true);
  frames(30);
  shot("effects_magnet.png");
  engine::SendMessage(car, msg::ActivateMagnetFx, false);
  frames(30);
  engine::SendMessage(car, msg::ActivateDraftFx, true);
  for (int i = 0; i < 3; ++i) backwash->ActivateBackwashEffect();
  frames(40);
  shot("effects_draft.png");
  backwash->DeactivateBackwashEffect();
  engine::SendMessage(car, msg::ActivateDraftFx, false);
  run->SetNitroCounter(1);
  run->ActivateNitroBooster();
  frames(60);
  shot("effects_nitro.png");
  frames(60 * 8);
  engine::SendMessage(car, msg::ActivateHorn);
  frames(8);
  shot("effects_horn.png");

  // The police: one car waiting ahead, then escorting with lights on.
  auto* police = run->gameObject()->GetComponent<EnemiesManager>();
  if (police == nullptr) return 1;
  run->SetGameplayTime(120.0f);
  police->SpawnEnemy(EnemiesManager::EnemyType::PoliceSingle);
  PoliceActivity* escort = nullptr;
  for (int i = 0; i < 60 * 20 && escort == nullptr; ++i) {
    frames(1);
    std::vector<PoliceActivity*> cars;
    engine.FindObjectsOfType<PoliceActivity>(cars);
    for (PoliceActivity* c : cars) {
      if (c->State() == PoliceActivity::EnemyState::KeepDistance) escort = c;
    }
  }
  if (escort == nullptr) return 1;
  frames(50);
  shot("police_chase.png");
  frames(13);
  shot("police_chase_flash.png");
  // A road block: police cars parked across the lanes ahead.
  escort->DectivatePolice();
  police->policeAlreadyActive = 0;
  police->SpawnEnemy(EnemiesManager::EnemyType::RoadBlock);
  PoliceActivity* block = nullptr;
  for (int i = 0; i < 60 * 60 && block == nullptr; ++i) {
    // One road block after another until one sits across the road ahead.
    if (i % (60 * 12) == 60 * 12 - 1) police->SpawnEnemy(EnemiesManager::EnemyType::RoadBlock);
    frames(1);
    std::vector<PoliceActivity*> cars;
    engine.FindObjectsOfType<PoliceActivity>(cars);
    for (PoliceActivity* c : cars) {
      const Vector3G d = c->transform().position() - car->transform().position();
      if (c->behaviour == ObjectsPool::ObjectType::PoliceInterceptor && d.z > 25.0f && d.z < 60.0f &&
          std::fabs(d.x) < 4.0f) {
        block = c;
      }
    }
  }
  if (block == nullptr) return 1;
  shot("police_road_block.png");
  return 0;
}

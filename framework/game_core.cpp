#include "framework/game_core.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "framework/progress_link.h"

ENGINE_DEFINE_COMPONENT(GameCore)

void GameCore::Declare(engine::ComponentDecl<GameCore>& d) {
  d.Field("gameWorldTemplate", &GameCore::gameWorldTemplate);
  d.Field("defaultEndlessBlock", &GameCore::defaultEndlessBlock);
}

void GameCore::SetCurrentWorld(int world) {
  _currWorld = world;
  lanes = CalculateLanesNonPlayer();
}

GameSetup::WorldInfo& GameCore::CurrentWorldInfo() const {
  GameSetup* setup = GameSetup::Instance();
  const int count = setup->WorldCount();  // never 0: a default world is made
  if (_currWorld < 0 || _currWorld >= count) {
    engine::Log::Error("GameCore: world " + std::to_string(_currWorld) + " is not configured (there are " +
                       std::to_string(count) + "); using the nearest one");
    return setup->worldInfo[static_cast<size_t>(std::clamp(_currWorld, 0, count - 1))];
  }
  return setup->worldInfo[static_cast<size_t>(_currWorld)];
}

float GameCore::CurrScaleValue() const {
  switch (CurrentWorldInfo().laneCount) {
    case 3: return 1.5f;
    case 4: return 1.25f;
    case 5: return 1.125f;
    default: return 1.1f;
  }
}

engine::GameObject* GameCore::CreateWorld(int id) {
  engine::GameObject* world = gameObject()->engine().Instantiate(gameWorldTemplate);
  if (world == nullptr) return nullptr;
  world->SetName(GAME_WORLD_PREFIX + std::to_string(id));
  previousWorldName = world->name();
  return world;
}

std::vector<float> GameCore::CalculateLanes() {
  std::vector<float> result(11);
  for (int i = 0; i < 11; ++i) result[static_cast<size_t>(i)] = static_cast<float>(i) * 0.15f - 0.75f;
  return result;
}

std::vector<float> GameCore::CalculateLanesNonPlayer() const {
  const int n = CurrentWorldInfo().laneCount;
  // One lane sits in the middle; no lane count divides by zero.
  if (n <= 1) return std::vector<float>(n == 1 ? 1 : 0, 0.0f);
  std::vector<float> result(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) result[static_cast<size_t>(i)] = 1.5f / static_cast<float>(n - 1) * static_cast<float>(i) - 0.75f;
  return result;
}

void GameCore::OnFirstFrame() {
  // The progress is loaded by the run controller at the same first frame:
  // a GameCore made on demand outside the endless scene (road tools and
  // tests) must not touch the settings store.
  engine::Time::SetTargetFrameRate(60);
  // Screen sleep: the desktop window keeps the screen awake while it runs
  // (SDL holds the screen saver off), and the engine has no other switch.
}

void GameCore::OnAppPause(bool paused) {
  if (paused) {
    ProgressLink::Save();
  } else {
    ProgressLink::Reload();
  }
}

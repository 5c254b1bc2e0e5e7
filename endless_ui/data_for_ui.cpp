/*
 * Turns the car's travelled distance into the numbers the run display shows, and pays the coins of
 * a combo step. OnRestartRace() comes first: it zeroes the distances and reads the checkpoint
 * spacing from the run's SpawnManager. UpdateSharedData() then moves the distances and the score
 * on, using the combo level and the wrong-direction multiplier set by other callers. Car and run
 * are looked up on demand by Vehicle() and Run(), which cache them and can return null.
 */
#include "endless_ui/data_for_ui.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/text.h"
#include "engine/ui/image.h"
#include "engine/ui/button.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/messaging.h"
#include "framework/messages.h"
#include "framework/time_manager.h"
#include "math/utils.h"
#include "player/player_dynamics.h"
#include "road/level_root.h"
#include "run/game_play.h"
#include "run/run_display.h"
#include "traffic/spawn_manager.h"

ENGINE_DEFINE_COMPONENT(DataForUI)

void DataForUI::Declare(engine::ComponentDecl<DataForUI>& d) {
  d.Field("maxBackwashMultiplier", &DataForUI::maxBackwashMultiplier).Range(0, 100);
  d.Field("scoreForMeter", &DataForUI::scoreForMeter).Range(0, 1e6);
  d.Field("scoreForCollision", &DataForUI::scoreForCollision).Range(0, 1e6);
  d.Handle<&DataForUI::OnChangePlayerCar>(msg::OnChangePlayerCar);
}

PlayerDynamics* DataForUI::Vehicle() {
  PlayerDynamics* car = playerKinematics.get();
  // An inactive car counts as gone, so the cache follows a swap of cars. With no tagged object the
  // result is null.
  if (car == nullptr || !car->gameObject()->activeInHierarchy()) {
    playerKinematics.reset();
    if (engine::GameObject* o = gameObject()->engine().FindWithTag("Player")) {
      playerKinematics = o->GetComponent<PlayerDynamics>();
    }
  }
  return playerKinematics.get();
}

GamePlay* DataForUI::Run() {
  if (!run_) run_ = gameObject()->engine().FindObjectOfType<GamePlay>();
  return run_.get();
}

void DataForUI::SetReferences() { Vehicle(); }

void DataForUI::OnChangePlayerCar() {
  // Cleared first, as Vehicle() would keep the old car while it is still active.
  playerKinematics.reset();
  Vehicle();
}

void DataForUI::OnRestartRace() {
  Vehicle();
  scoreDenominator = oldScoreDenominator = 1;
  interfaceDistance = interfaceDistanceScore = 0;
  float spacing = 0.0f;
  if (GamePlay* run = Run()) {
    if (const SpawnManager* s = run->gameObject()->GetComponent<SpawnManager>()) {
      spacing = static_cast<float>(s->checkpointDistance);
    }
  }
  checkpointDistance = baseCheckpointDistance = maxCheckpointDistance = spacing;
}

void DataForUI::UpdateSharedData() {
  PlayerDynamics* car = Vehicle();
  TimeManager* tm = TimeManager::Instance();
  if (tm != nullptr && tm->MasterSource()->IsPaused()) return;
  GamePlay* run = Run();
  const bool started = run != nullptr && run->Gameplaystarted();
  if (car == nullptr || (!started && !car->PlayerIsStopping())) return;
  const float s = car->Distance();
  const int n = static_cast<int>(s);
  if (!(s > 0.0f) || n == interfaceDistance) return;
  // Stays in the units of Distance(); the page scales it by ToCarMeters when it shows it.
  checkpointDistance = std::max(0.0f, maxCheckpointDistance - static_cast<float>(n));
  interfaceDistance = static_cast<int>(s * Utils::ToCarMeters);
  // Score is paid in whole units. From 1 with s = 3.4, k is 2 and scoreDenominator becomes 4, so
  // three units are paid and the next payment waits until s passes 4. At combo level 0 the units
  // are used up but add nothing.
  if (s - static_cast<float>(scoreDenominator) > 0.0f) {
    const int k = static_cast<int>(s - static_cast<float>(scoreDenominator));
    scoreDenominator += k + 1;
    interfaceDistanceScore += static_cast<int>(static_cast<float>(scoreDistanceMultiplier) *
                                               static_cast<float>(scoreDenominator - oldScoreDenominator) *
                                               scoreForMeter * static_cast<float>(wrongDirectionMultiplier));
    oldScoreDenominator = scoreDenominator;
  }
}

void DataForUI::IncreaseScoreMultiplier() {
  // The inner max keeps the upper bound from falling below 1, which std::clamp needs.
  const int combo = std::clamp(scoreDistanceMultiplier + 1, 1, std::max(1, maxBackwashMultiplier));
  scoreDistanceMultiplier = combo;
  GamePlay* run = Run();
  if (run != nullptr) run->UpdateRunParameter(GamePlay::RunParameters::MaxCombo, combo);
  // With base 1, step 1 and exponent 1.6, level 3 gives 3^1.6 = 5.8, so 6 coins.
  const float base = run != nullptr ? run->coinsBase : 1.0f;
  const float step = run != nullptr ? run->coinsStep : 1.0f;
  const float exponent = run != nullptr ? run->coinsExponent : 1.6f;
  // Ties go to the even number, as the run's other rounding does.
  const int coins = static_cast<int>(std::nearbyint(std::pow(base + step * static_cast<float>(combo - 1), exponent)));
  if (LevelRoot* root = LevelRoot::Existing()) {
    engine::BroadcastMessage(root->gameObject(), msg::OnReachCombo, combo, engine::Receivers::Optional);
  }
  if (coins > 0 && run != nullptr) {
    run->SetCoinsCollected(run->CoinsCollected() + coins * run->MoneyMultiplier());
    if (RunDisplay* d = RunDisplay::Current()) d->OnCoinsChanged(run->CoinsCollected());
  }
}

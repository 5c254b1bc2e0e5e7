/*
 * Answers the traffic's and the road stages' questions by asking the run controller afresh on each
 * call, and passes their events on. A missing run, car or display is an ordinary case: queries
 * then fall back to a fixed answer and events are dropped. State comes through the run reference,
 * and the car is reached through the run, while coin hits and checkpoints go to whichever display
 * is in place at that moment.
 */
#include "run/game_traffic_link.h"

#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "player/player_dynamics.h"
#include "framework/objects_pool.h"
#include "progress/sounds_man.h"
#include "run/game_play.h"
#include "run/run_display.h"

// ---- traffic ----

bool GameTrafficLink::IsInWrongDirection(int trafficLane) const {
  GamePlay* run = run_.get();
  return run != nullptr && run->IsInWrongDirection(trafficLane);
}

bool GameTrafficLink::IsNitroActive() const {
  GamePlay* run = run_.get();
  return run != nullptr && run->IsNitroActive();
}

bool GameTrafficLink::MagnetActive() const {
  GamePlay* run = run_.get();
  return run != nullptr && run->MagnetActive();
}

bool GameTrafficLink::IsOffgame() const {
  GamePlay* run = run_.get();
  // No run counts as off-game, so this one query answers true where the others answer false.
  return run == nullptr || run->GameState() == GamePlay::GameplayStates::Offgame;
}

bool GameTrafficLink::GameplayStarted() const {
  GamePlay* run = run_.get();
  return run != nullptr && run->Gameplaystarted();
}

void GameTrafficLink::OnCoinsForCollision(const Vector3G& position, int coins) {
  if (RunDisplay* display = RunDisplay::Current()) display->OnCoinsForCollision(position, coins, false);
}

void GameTrafficLink::PlayExplosionSound(const Vector3G& position) {
  if (GamePlay* run = run_.get()) {
    if (SoundsMan* s = run->gameObject()->engine().FindObjectOfType<SoundsMan>()) {
      s->PlayFxSoundInPosition(position, ObjectsPool::ObjectType::Explosion);
    }
  }
}

// ---- road stages ----

PlayerDynamics* GameStageLink::Player() const {
  GamePlay* run = run_.get();
  return run != nullptr ? run->player.get() : nullptr;
}

bool GameStageLink::HasPlayer() const { return Player() != nullptr; }

float GameStageLink::PlayerDistance() const {
  PlayerDynamics* p = Player();
  return p != nullptr ? p->Distance() : 0.0f;
}

// Prefers the body's position to the transform's. Without a car it returns 0, which a car at z 0
// gives too, so only HasPlayer tells the two apart.
float GameStageLink::PlayerZ() const {
  PlayerDynamics* p = Player();
  if (p == nullptr) return 0.0f;
  engine::Rigidbody* body = p->PlayerRigidbody();
  return body != nullptr ? body->position().z : p->transform().position().z;
}

bool GameStageLink::InGamePageActive() const {
  const RunDisplay* display = RunDisplay::Current();
  return display != nullptr && display->InGamePageActive();
}

// Stays true while the car is still stopping, even once Gameplaystarted has turned false.
bool GameStageLink::RunGoingOn() const {
  GamePlay* run = run_.get();
  PlayerDynamics* p = Player();
  return run != nullptr && (run->Gameplaystarted() || (p != nullptr && p->PlayerIsStopping()));
}

bool GameStageLink::IsOffgame() const {
  GamePlay* run = run_.get();
  return run == nullptr || run->GameState() == GamePlay::GameplayStates::Offgame;
}

void GameStageLink::OnCheckpointEnter() {
  if (RunDisplay* display = RunDisplay::Current()) display->OnCheckpointReached();
}

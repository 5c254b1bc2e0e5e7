/*
 * Answers the player car's questions about the run and passes its events on to the run controller,
 * the progress store and the display. The controller is held through a reference and tested on
 * each use, so without one the events are dropped and the queries give a fallback. Display calls
 * look up the current display each time and tolerate its absence, while the progress store is used
 * without such a test.
 */
#include "run/game_run_link.h"

#include <algorithm>

#include "engine/render/particle_system.h"
#include "progress/player_data_persistant.h"
#include "run/game_play.h"
#include "run/run_display.h"
#include "traffic/spawn_manager.h"

// With no controller the car counts as racing, although GameplayStarted then answers false. With
// one, Paused and ReadyToRace both give false.
bool GameRunLink::IsRacing() const {
  GamePlay* run = run_.get();
  return run == nullptr || run->GameState() == GamePlay::GameplayStates::Racing;
}

bool GameRunLink::GameplayStarted() const {
  GamePlay* run = run_.get();
  return run != nullptr && run->Gameplaystarted();
}

bool GameRunLink::IsInWrongDirection(int trafficLane) const {
  GamePlay* run = run_.get();
  return run != nullptr && run->IsInWrongDirection(trafficLane);
}

float GameRunLink::CollisionProtectionTime() const {
  GamePlay* run = run_.get();
  return run != nullptr ? run->collisionProtectionTime : RunLink::CollisionProtectionTime();
}

void GameRunLink::AddRunHit() {
  if (GamePlay* run = run_.get()) run->UpdateRunParameter(GamePlay::RunParameters::HitsCount, 1);
}

void GameRunLink::AddRunBackwash() {
  if (GamePlay* run = run_.get()) run->UpdateRunParameter(GamePlay::RunParameters::Backwash, 1);
}

void GameRunLink::AddShieldHit() {
  if (GamePlay* run = run_.get()) run->CountShieldHit();
}

void GameRunLink::SetRunScore(int score) {
  if (GamePlay* run = run_.get()) run->SetCurrentRunScore(score);
}

engine::GameObject* GameRunLink::RunControllerObject() const {
  GamePlay* run = run_.get();
  return run != nullptr ? run->gameObject() : nullptr;
}

// Overwrites the time left instead of adding to it: with 4 s left and an initial 25 s, the
// countdown becomes 25, not 29.
void GameRunLink::RefillCountdown() {
  if (GamePlay* run = run_.get()) run->SetGameplayTime(run->InitGameplayTime());
}

void GameRunLink::FireNitroBooster() {
  if (GamePlay* run = run_.get()) run->ActivateNitroBooster();
}

engine::ParticleSystem* GameRunLink::BackwashFxEntry() const {
  GamePlay* run = run_.get();
  // The empty test must precede front(), which is undefined on an empty vector.
  if (run == nullptr || run->backwashFx.empty()) return nullptr;
  return run->backwashFx.front().get();
}

// Returns false and leaves out untouched when the car has no record. Otherwise the levels are
// raised through the record's pointer before being copied, so a resistance of 0 becomes 1 in the
// record as well as in out.
bool GameRunLink::ReadCarLevels(CarId car, CarLevels& out) {
  PlayerDataPersistant::PlayerData* data = PlayerDataPersistant::Instance()->GetPlayerData(car);
  if (data == nullptr) return false;
  // A level below 1 would give less than the car's base handling.
  for (int* level : {&data->acceleration, &data->maxSpeed, &data->resistance, &data->nitroSpeed}) {
    *level = std::max(*level, 1);
  }
  out.acceleration = data->acceleration;
  out.maxSpeed = data->maxSpeed;
  out.resistance = data->resistance;
  out.nitroSpeed = data->nitroSpeed;
  return true;
}

// Reads the level without the minimum of 1 that ReadCarLevels applies, so 0 can mean a missing
// record or a level not yet raised.
int GameRunLink::ResistanceLevel(CarId car) {
  const PlayerDataPersistant::PlayerData* data = PlayerDataPersistant::Instance()->GetPlayerData(car);
  return data != nullptr ? data->resistance : 0;
}

bool GameRunLink::AltBackwashActive() const { return PlayerDataPersistant::Instance()->AltBackwashActive(); }

void GameRunLink::RecordRunMeters(int shownMeters) { PlayerDataPersistant::Instance()->SetBestMeters(shownMeters); }

// The combo and the wrong-direction multiplier live with the display's
// shared numbers.
void GameRunLink::IncreaseWrongDirectionMultiplier() {
  if (RunDisplay* d = RunDisplay::Current()) d->IncreaseWrongDirectionMultiplier();
}

void GameRunLink::ResetWrongDirectionMultiplier() {
  if (RunDisplay* d = RunDisplay::Current()) d->ResetWrongDirectionMultiplier();
}

void GameRunLink::IncreaseScoreMultiplier() {
  if (RunDisplay* d = RunDisplay::Current()) d->IncreaseScoreMultiplier();
}

void GameRunLink::ResetScoreMultiplier() {
  if (RunDisplay* d = RunDisplay::Current()) d->ResetScoreMultiplier();
}

int GameRunLink::MaxBackwashMultiplier() const {
  const RunDisplay* d = RunDisplay::Current();
  return d != nullptr ? d->MaxComboIndex() : RunLink::MaxBackwashMultiplier();
}

void GameRunLink::ActivateSuperDipper(int trafficLane) {
  GamePlay* run = run_.get();
  if (run == nullptr) return;
  // The spawner is sought on the controller's own object; if it has none, the request is ignored.
  if (SpawnManager* s = run->gameObject()->GetComponent<SpawnManager>()) s->ActiveSuperDipper(trafficLane);
}

/*
 * Steers an escorting police car into the player's lane. Each fixed step runs the keep-out timer
 * down, checks that the police state is KeepDistance, compares the two lanes and, when the wait is
 * over, writes the new lane into OpponentDynamics.
 */
#include "traffic/seek_player_activity.h"

#include "engine/base/random.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "framework/messages.h"
#include "player/player_dynamics.h"
#include "traffic/opponent_dynamics.h"
#include "traffic/police_activity.h"
#include "traffic/traffic_objects.h"

ENGINE_DEFINE_COMPONENT(SeekPlayerActivity)

void SeekPlayerActivity::Declare(engine::ComponentDecl<SeekPlayerActivity>& d) {
  d.Field("minChangeLaneTimer", &SeekPlayerActivity::minChangeLaneTimer);
  d.Field("maxChangeLaneTimer", &SeekPlayerActivity::maxChangeLaneTimer);
  d.Handle<&SeekPlayerActivity::OnLateralcollision>(msg::OnLateralcollision);
}

PlayerDynamics* SeekPlayerActivity::Player() { return TrafficObjects::CurrentPlayer(playerKin); }

void SeekPlayerActivity::OnFirstFrame() {
  opponentK = gameObject()->GetComponent<OpponentDynamics>();
  PoliceBehaviour = gameObject()->GetComponent<PoliceActivity>();
  Player();
}

void SeekPlayerActivity::OnFixedStep() { Step(engine::Time::fixedDeltaTime()); }

void SeekPlayerActivity::Step(float dt) {
  // Counted before the early returns, so the keep-out time also passes while the car is not
  // escorting.
  if (deactivateTimer >= 0.0f) deactivateTimer -= dt;
  PoliceActivity* police = PoliceBehaviour.get();
  OpponentDynamics* car = opponentK.get();
  PlayerDynamics* p = Player();
  if (police == nullptr || car == nullptr || p == nullptr) return;
  if (police->State() != PoliceActivity::EnemyState::KeepDistance || deactivateTimer >= 0.0f) return;
  const int playerLane = p->CurrLaneTraffic();
  if (car->CurrentLane() == playerLane) {
    // Drawn afresh on each step spent in the player's lane, so the wait really starts when the
    // player leaves it.
    changeLaneTimer = engine::Random::Global().Range(minChangeLaneTimer, maxChangeLaneTimer);
    return;
  }
  changeLaneTimer -= dt;
  if (changeLaneTimer <= 0.0f) {
    // Stored before the change; afterwards the lane being left would be lost.
    car->SetPreviousLane(car->CurrentLane());
    car->SetCurrentLane(playerLane);
    changeLaneTimer = engine::Random::Global().Range(minChangeLaneTimer, maxChangeLaneTimer);
  }
}

#pragma once
// PlayerCar: what the run controller reads from and does to a player car's
// dynamics, null-safe (a scene may lack the car, or a swap may meet a car
// without dynamics), and the move of a car with its body.

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "math/vector3g.h"
#include "player/player_dynamics.h"

namespace engine {
class GameObject;
}

struct PlayerCar {
  static constexpr int kMiddleLane = PlayerDynamics::kMiddleLane;

  // What a swap carries over from the car it replaces.
  struct State {
    bool valid = false;  // there was a car with dynamics
    bool shield = false;
    bool dead = false;
    bool nitro = false;
    bool stopping = false;
    float forwardSpeed = 0.0f;  // m/s
    float maxSpeed = 0.0f;      // km/h
    Vector3G startDistance;
    Vector3G position;
    Vector3G velocity;
    int lane = kMiddleLane;
  };

  static State Read(engine::GameObject* car) {
    State s;
    if (car == nullptr) return s;
    s.position = car->transform().position();
    PlayerDynamics* d = car->GetComponent<PlayerDynamics>();
    if (d == nullptr) return s;
    s.valid = true;
    s.shield = d->ShieldOn();
    s.dead = d->PlayerIsDead();
    s.nitro = d->NitroActive();
    s.stopping = d->PlayerIsStopping();
    s.forwardSpeed = d->Speed();
    s.maxSpeed = d->CurrentSpeed();
    s.startDistance = d->StartDistance();
    s.lane = d->CurrentLane();
    if (engine::Rigidbody* body = d->PlayerRigidbody()) s.velocity = body->velocity();
    return s;
  }

  // The object and its body together, so the next physics step starts there.
  static void Place(engine::GameObject* car, const Vector3G& position) {
    if (car == nullptr) return;
    if (auto* body = car->GetComponent<engine::Rigidbody>()) {
      body->SetPosition(position);
    } else {
      car->transform().SetPosition(position);
    }
  }

  static engine::GameObject* ObjectOf(PlayerDynamics* d) { return d != nullptr ? d->gameObject() : nullptr; }
  static bool Dead(const PlayerDynamics* d) { return d != nullptr && d->PlayerIsDead(); }
  static bool NitroActive(const PlayerDynamics* d) { return d != nullptr && d->NitroActive(); }
  static float Distance(const PlayerDynamics* d) { return d != nullptr ? d->Distance() : 0.0f; }
  static float CurrentSpeed(const PlayerDynamics* d) { return d != nullptr ? d->CurrentSpeed() : 0.0f; }

  static void Reset(PlayerDynamics* d, float initSpeed, const Vector3G& velocity, const Vector3G& startDistance,
                    int lane) {
    if (d != nullptr) d->Reset(initSpeed, velocity, startDistance, lane);
  }
  static void LimitMaxSpeed(PlayerDynamics* d) {
    if (d != nullptr) d->LimitMaxSpeed();
  }
  static void SetKeepSpeedTimer(PlayerDynamics* d, float seconds) {
    if (d != nullptr) d->SetKeepSpeedTimer(seconds);
  }
  static void SetStateInNitro(PlayerDynamics* d, bool on) {
    if (d != nullptr) d->SetStateInNitro(on);
  }
  static void SetDead(PlayerDynamics* d, bool dead) {
    if (d != nullptr) d->SetPlayerIsDead(dead);
  }
  static void SetStopping(PlayerDynamics* d, bool stopping) {
    if (d != nullptr) d->SetPlayerIsStopping(stopping);
  }
  static void SetOldSpeed(PlayerDynamics* d, float speed) {
    if (d != nullptr) d->SetPlayerOldSpeed(speed);
  }
  static void ResumeInStoppingState(PlayerDynamics* d) {
    if (d != nullptr) d->ResumeInStoppingState();
  }
};

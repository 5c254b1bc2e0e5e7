#pragma once
// RoadBlockActivity: a road-works barrier. Driving through it costs the
// player speed by its damage level (5, 10 or 15 per cent, not below
// 5 m/s), breaks it with a smash and a burst of pieces, and it goes back to
// its pool; a barrier the player has left 30 m behind goes back too.

#include <array>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Collider;
template <class E>
struct EnumNames;
}  // namespace engine
class EnemiesManager;
class PlayerDynamics;

class RoadBlockActivity : public engine::Component {
  ENGINE_COMPONENT(RoadBlockActivity)
public:
  enum class DamageLevel : int { Low = 0, Medium = 1, High = 2 };
  // Below this forward speed (m/s) a barrier costs nothing.
  static constexpr float kMinSpeed = 5.0f;
  static constexpr float kBehind = 30.0f;
  static float SpeedFactor(DamageLevel level);

  DamageLevel damageLevel = DamageLevel::Medium;
  engine::Ref<PlayerDynamics> player;

  // The barrier's effect on a car driving through it.
  void HitBy(PlayerDynamics* car);
  void OnChangePlayerCar() { player.reset(); }

  void OnEnable() override;
  void OnUpdate() override;
  void OnTriggerEnter(engine::Collider* other) override;

private:
  PlayerDynamics* Player();
  EnemiesManager* Stats();
  void GiveBack();
  bool used_ = false;
  engine::Ref<EnemiesManager> stats_;
};

template <>
struct engine::EnumNames<RoadBlockActivity::DamageLevel> {
  static constexpr std::array<std::pair<RoadBlockActivity::DamageLevel, const char*>, 3> values{{
      {RoadBlockActivity::DamageLevel::Low, "Low"},
      {RoadBlockActivity::DamageLevel::Medium, "Medium"},
      {RoadBlockActivity::DamageLevel::High, "High"},
  }};
};

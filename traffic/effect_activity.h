#pragma once
// EffectActivity: a one-shot effect of the endless run (hit sparks,
// explosions, smoke, pickup flashes) that gives itself back to its pool
// when it has played: after its particles' duration and half a second more,
// or after 2 s without particles. At the end of a run every live effect goes
// back at once.
//
// The pools start it ("Spawn" at a node, "SpawnInPoint" at a point). Its
// wait runs frame by frame on game time, so a paused run holds its effects.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/message_args.h"
#include "framework/objects_pool.h"
#include "math/vector3g.h"

namespace engine {
class ParticleSystem;
}

class EffectActivity : public engine::Component {
  ENGINE_COMPONENT(EffectActivity)
public:
  using EffectSpawnParameters = ::EffectSpawnParameters;

  // Editor data: the pool it returns to.
  ObjectsPool::ObjectType effectType = ObjectsPool::ObjectType::Explosion;

  static constexpr float kAfterParticles = 0.5f;
  static constexpr float kWithoutParticles = 2.0f;

  void Spawn(const EffectSpawnParameters& spawn);
  void SpawnInPoint(const Vector3G& point);
  void OnGameover();
  // Seconds until it goes back; negative when it is not playing.
  float TimeLeft() const { return timeLeft; }

  void OnCreate() override;
  void OnUpdate() override;

private:
  void Play();
  void Release();

  engine::Ref<engine::ParticleSystem> particleSystem;
  // Its particle systems with their children's, found once: played and
  // stopped one by one, an effect costs no search (and no allocation).
  std::vector<engine::Ref<engine::ParticleSystem>> systems;
  float timeLeft = -1.0f;
};

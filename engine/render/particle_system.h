#pragma once
// Simple CPU particles drawn as camera-facing quads: smoke, sparks, nitro
// flames, fire. Each system emits from a cone around its transform's forward
// (+z) axis, moves its particles under gravity and fades them out over
// their lifetime. The simulation runs in OnUpdate on game time, with or
// without a renderer, so headless runs see the same playing state.
//
// States follow the usual rules: Play starts (or resumes) emitting; Stop
// ends emitting and lets live particles die out (isPlaying is false at once);
// a system that does not loop stops emitting after `duration` and stops
// playing once its last particle has died. The `withChildren` versions act
// on every particle system below this one as well (inactive ones included).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/component_list.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "math/vector3g.h"

namespace engine {

enum class ParticleSpace { Local, World };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct Particle {
  Vector3G position;  // in the system's simulation space
  Vector3G velocity;
  float age = 0;
  float lifetime = 1;
  float size = 1;
  Color color;
};

class ParticleSystem : public Component {
  ENGINE_COMPONENT(ParticleSystem)
public:
  ParticleSystem() = default;
  ~ParticleSystem() override;

  // ---- emission and look (editor fields) ----
  float duration = 5.0f;
  bool loop = true;
  bool playOnAwake = true;
  float startDelay = 0.0f;
  float startLifetime = 2.0f;
  float startSpeed = 5.0f;
  float startSize = 1.0f;
  Color startColor = Color::White();
  // Colour and size multipliers reached at the end of a particle's life.
  Color endColor = Color(1, 1, 1, 0);
  float endSize = 1.0f;
  // Random spread of lifetime, speed and size, 0..1 of their value.
  float randomness = 0.2f;
  // Multiplies 9.81 m/s^2 downwards.
  float gravityModifier = 0.0f;
  float emissionRate = 10.0f;  // per second while emitting
  int burstCount = 0;          // emitted at the start of each cycle
  int maxParticles = 1000;
  float shapeAngle = 25.0f;   // cone half-angle, degrees
  float shapeRadius = 0.1f;   // emitter disc radius, metres
  ParticleSpace simulationSpace = ParticleSpace::World;
  BlendMode blend = BlendMode::Additive;
  std::shared_ptr<Texture> texture;  // null: a soft round dot
  int sortingOrder = 0;

  // ---- control ----
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  // Removes every live particle; the playing state is unchanged.
  void Clear(bool withChildren = true);
  // Emits now, playing or not.
  void Emit(int count);
  // Advances the system by dt seconds (the frame does this with game time).
  void Simulate(float dt);

  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isEmitting() const;
  // Not playing and no particle left.
  bool isStopped() const { return state_ == State::Stopped && particles_.empty(); }
  // Playing or with live particles (here or, withChildren, below).
  bool IsAlive(bool withChildren = true) const;
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds into the current cycle.
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

  static const std::vector<ParticleSystem*>& All() { return list().items(); }

private:
  friend class ComponentList<ParticleSystem>;
  enum class State { Stopped, Playing, Paused };
  static ComponentList<ParticleSystem>& list();
  template <class F>
  void ForSelfAndChildren(bool withChildren, F&& f);
  void EmitOne();
  // Room for maxParticles (up to a bound) in the particle list.
  void ReserveRoom();
  float Random01();

  State state_ = State::Stopped;
  float time_ = 0;
  float emitDebt_ = 0;
  bool burstDone_ = false;
  bool everPlayed_ = false;
  uint32_t rng_ = 0;
  std::vector<Particle> particles_;
  int listSlot_ = -1;
};

}  // namespace engine

/*
 * Runs particle effects on the CPU: each update ages, moves and drops the live particles, then
 * emits new ones as the system's clock advances. Play, Pause and Stop set the state that Simulate
 * acts on; a stopped system goes on simulating until its last particle dies. The burst, the steady
 * rate and Emit all go through EmitOne, which keeps the cap. Enabled systems stand in one
 * process-wide list, which ParticlePass reads to draw them.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/render_fields.h"

namespace engine {

template <>
struct EnumNames<ParticleSpace> {
  static constexpr std::array<std::pair<ParticleSpace, const char*>, 2> values{
      {{ParticleSpace::Local, "Local"}, {ParticleSpace::World, "World"}}};
};

namespace {
// A system capped higher than this grows past it as it needs to.
constexpr int kReserveAtMost = 4096;
}  // namespace

ENGINE_DEFINE_COMPONENT(ParticleSystem)
void ParticleSystem::Declare(ComponentDecl<ParticleSystem>& d) {
  d.Field("duration", &ParticleSystem::duration);
  d.Field("loop", &ParticleSystem::loop);
  d.Field("playOnAwake", &ParticleSystem::playOnAwake);
  d.Field("startDelay", &ParticleSystem::startDelay);
  d.Field("startLifetime", &ParticleSystem::startLifetime);
  d.Field("startSpeed", &ParticleSystem::startSpeed);
  d.Field("startSize", &ParticleSystem::startSize);
  d.Field("startColor", &ParticleSystem::startColor);
  d.Field("endColor", &ParticleSystem::endColor);
  d.Field("endSize", &ParticleSystem::endSize);
  d.Field("randomness", &ParticleSystem::randomness);
  d.Field("gravityModifier", &ParticleSystem::gravityModifier);
  d.Field("emissionRate", &ParticleSystem::emissionRate);
  d.Field("burstCount", &ParticleSystem::burstCount);
  d.Field("maxParticles", &ParticleSystem::maxParticles);
  d.Field("shapeAngle", &ParticleSystem::shapeAngle);
  d.Field("shapeRadius", &ParticleSystem::shapeRadius);
  d.Field("simulationSpace", &ParticleSystem::simulationSpace);
  d.Field("blend", &ParticleSystem::blend);
  d.Field("texture", &ParticleSystem::texture);
  d.Field("sortingOrder", &ParticleSystem::sortingOrder);
}

ComponentList<ParticleSystem>& ParticleSystem::list() {
  static ComponentList<ParticleSystem> l;
  return l;
}

ParticleSystem::~ParticleSystem() { list().Remove(this); }

void ParticleSystem::ReserveRoom() {
  const size_t room = static_cast<size_t>(std::clamp(maxParticles, 0, kReserveAtMost));
  if (particles_.capacity() < room) particles_.reserve(room);
}

void ParticleSystem::OnEnable() {
  list().Add(this);
  // Room for the cap when first shown (pooled effects: at load), so neither
  // playing nor emitting allocates later.
  ReserveRoom();
  // Xorshift never leaves a zero state, so zero serves to mean unseeded. EmitOne makes the same
  // check, as Emit can be called before the system is enabled.
  if (rng_ == 0) rng_ = 0x9E3779B9u ^ (objectId().index * 2654435761u);
  // everPlayed_ keeps a system that is enabled again from restarting by itself.
  if (playOnAwake && !everPlayed_) Play(false);
}

void ParticleSystem::OnDisable() { list().Remove(this); }

void ParticleSystem::OnUpdate() {
  if (state_ == State::Paused) return;
  if (state_ == State::Stopped && particles_.empty()) return;
  Simulate(Time::deltaTime());
}

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
  if (!withChildren) {
    f(*this);
    return;
  }
  gameObject()->ForEachComponentInChildren<ParticleSystem>([&f](ParticleSystem* p) { f(*p); }, true);
}

void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
    p.everPlayed_ = true;
    if (p.state_ == State::Playing) return;
    // Resuming from Paused keeps the clock and the burst flag; only a start from Stopped begins a
    // new run.
    if (p.state_ == State::Stopped) {
      p.time_ = 0;
      p.emitDebt_ = 0;
      p.burstDone_ = false;
    }
    p.state_ = State::Playing;
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  ForSelfAndChildren(withChildren, [behavior](ParticleSystem& p) {
    p.state_ = State::Stopped;
    p.time_ = 0;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) p.particles_.clear();
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
    if (p.state_ == State::Playing) p.state_ = State::Paused;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

bool ParticleSystem::isEmitting() const {
  if (state_ != State::Playing) return false;
  const float t = time_ - startDelay;
  return t >= 0 && (loop || t < duration);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (state_ != State::Stopped || !particles_.empty()) return true;
  if (!withChildren) return false;
  bool alive = false;
  gameObject()->ForEachComponentInChildren<ParticleSystem>(
      [&alive](const ParticleSystem* p) { alive = alive || p->state_ != State::Stopped || !p->particles_.empty(); },
      true);
  return alive;
}

float ParticleSystem::Random01() {
  // xorshift32: particles must not draw from the game's seeded stream, or
  // effects would change the game's random sequence.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits over 2^24: a float holds each such value exactly, so the result stays below 1.
  return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles_.size()) >= std::max(maxParticles, 0)) return;
  // The cap may have been raised since the system was shown.
  ReserveRoom();
  if (rng_ == 0) rng_ = 0x9E3779B9u ^ (objectId().index * 2654435761u);
  auto spread = [&](float v) { return v * (1.0f + randomness * (Random01() * 2.0f - 1.0f)); };
  // A direction inside the cone around +z, and a start point on its disc.
  const float angle = shapeAngle * 3.14159265f / 180.0f * std::sqrt(Random01());
  const float around = Random01() * 6.2831853f;
  const Vector3G localDir(std::sin(angle) * std::cos(around), std::sin(angle) * std::sin(around), std::cos(angle));
  // The root spreads start points evenly over the disc instead of crowding the centre: a draw of
  // 0.25 lands at half the radius. Sharing `around` with the direction sends particles outward
  // from the side they start on.
  const float r = shapeRadius * std::sqrt(Random01());
  const Vector3G localPos(std::cos(around) * r, std::sin(around) * r, 0);
  Particle p;
  // ParticlePass divides by the lifetime, so it must stay above zero.
  p.lifetime = std::max(spread(startLifetime), 0.01f);
  p.size = std::max(spread(startSize), 0.0f);
  p.color = startColor;
  const float speed = spread(startSpeed);
  // World particles take the emitter's pose once, at birth, and stay behind when it moves; local
  // ones are transformed at draw time.
  if (simulationSpace == ParticleSpace::World) {
    const Transform& t = transform();
    p.position = t.TransformPoint(localPos);
    p.velocity = t.TransformDirection(localDir) * speed;
  } else {
    p.position = localPos;
    p.velocity = localDir * speed;
  }
  particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::Simulate(float dt) {
  // Written this way to turn away NaN as well as zero and negative steps.
  if (!(dt > 0)) return;
  // Age and move what is alive.
  Vector3G gravity(0, -9.81f * gravityModifier, 0);
  // Turned into the emitter's axes, so particles still fall towards world down when it is tilted.
  if (simulationSpace == ParticleSpace::Local) gravity = transform().InverseTransformDirection(gravity);
  size_t kept = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity = p.velocity + gravity * dt;
    p.position = p.position + p.velocity * dt;
    // Survivors slide down over the dead in their old order; kept never passes i, so no unread
    // particle is overwritten.
    particles_[kept++] = p;
  }
  particles_.resize(kept);

  if (state_ != State::Playing) return;
  const float before = time_;
  time_ += dt;
  // Only the part of the step after the delay emits: with startDelay 1, a step from 0.95 to 1.05
  // counts for 0.05 s. New particles come after the move above, so they start at age 0.
  const float active0 = std::max(before - startDelay, 0.0f);
  const float active1 = time_ - startDelay;
  if (active1 >= 0) {
    if (!burstDone_) {
      Emit(burstCount);
      burstDone_ = true;
    }
    const float end = loop ? active1 : std::min(active1, duration);
    if (end > active0) {
      emitDebt_ += (end - active0) * std::max(emissionRate, 0.0f);
      // The fraction is carried over: at rate 30 and steps of 1/60 s the debt grows by 0.5, giving
      // one particle every second step.
      const int n = static_cast<int>(emitDebt_);
      emitDebt_ -= static_cast<float>(n);
      Emit(n);
    }
    // Keeps the overshoot and does not wait for the delay again: duration 5 with active1 at 5.02
    // goes on from startDelay + 0.02. A zero duration must stay out, as fmod would give NaN. The
    // new burst comes with the next step.
    if (loop && duration > 0 && active1 >= duration) {
      // Next cycle: bursts again.
      time_ = startDelay + std::fmod(active1, duration);
      burstDone_ = false;
    }
  }
  // A one-shot system stays Playing until its last particle is gone, so IsAlive holds until then.
  if (!loop && active1 >= duration && particles_.empty()) {
    state_ = State::Stopped;
    time_ = 0;
  }
}

}  // namespace engine

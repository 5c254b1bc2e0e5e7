/*
 * Plays a pooled particle effect and hands it back when its wait is over. Spawn and SpawnInPoint
 * place the object and call Play, which restarts the particles and sets timeLeft; OnUpdate counts
 * that down and calls Release. OnGameover goes to Release directly.
 */
#include "traffic/effect_activity.h"

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "framework/messages.h"

ENGINE_DEFINE_COMPONENT(EffectActivity)

void EffectActivity::Declare(engine::ComponentDecl<EffectActivity>& d) {
  d.Field("effectType", &EffectActivity::effectType);
  d.Handle<&EffectActivity::Spawn>(msg::Spawn);
  d.Handle<&EffectActivity::SpawnInPoint>(msg::SpawnInPoint);
  d.Handle<&EffectActivity::OnGameover>(msg::OnGameover);
}

void EffectActivity::OnCreate() {
  particleSystem = gameObject()->GetComponent<engine::ParticleSystem>();
  if (!particleSystem) particleSystem = gameObject()->GetComponentInChildren<engine::ParticleSystem>(true);
  if (engine::ParticleSystem* ps = particleSystem.get()) {
    std::vector<engine::ParticleSystem*> found;
    ps->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(found, true);
    systems.assign(found.begin(), found.end());
  }
  for (const auto& p : systems) {
    // Keeps the particles still from creation until Play starts them.
    if (engine::ParticleSystem* ps = p.get()) ps->Stop(false);
  }
}

void EffectActivity::Spawn(const EffectSpawnParameters& spawn) {
  engine::GameObject* node = spawn.SpawnTransform();
  if (node != nullptr) {
    const engine::Transform& t = node->transform();
    // The offset is added in world axes; the node's rotation turns the effect but not the offset.
    transform().SetPositionAndRotation(t.position() + spawn.SpawnOffset(), t.rotation());
    if (spawn.ParentToTransform()) gameObject()->SetParent(node, true);
  }
  // Checked after parenting, because an inactive node makes this object inactive as well.
  if (!gameObject()->activeInHierarchy()) return;
  Play();
}

void EffectActivity::SpawnInPoint(const Vector3G& point) {
  transform().SetPosition(point);
  Play();
}

void EffectActivity::Play() {
  if (engine::ParticleSystem* ps = particleSystem.get()) {
    for (const auto& p : systems) {
      if (engine::ParticleSystem* each = p.get()) {
        // A reused effect may still hold particles from its last showing, so they are removed
        // before it restarts.
        each->Clear(false);
        each->Play(false);
      }
    }
    // The main system's duration alone sets the wait: 1.5 s of particles gives 2 s.
    timeLeft = ps->duration + kAfterParticles;
  } else {
    timeLeft = kWithoutParticles;
  }
}

void EffectActivity::OnUpdate() {
  if (timeLeft < 0.0f) return;
  timeLeft -= engine::Time::deltaTime();
  if (timeLeft < 0.0f) Release();
}

void EffectActivity::OnGameover() {
  engine::Log::Info("FREEING EFFECTS");
  Release();
}

void EffectActivity::Release() {
  // Marks the effect as not playing before it goes back, so a later OnUpdate does not release it
  // again.
  timeLeft = -1.0f;
  for (const auto& p : systems) {
    if (engine::ParticleSystem* ps = p.get()) ps->Stop(false);
  }
  if (ObjectsPool* pools = ObjectsPool::Instance()) {
    pools->NotifyDestroyingParent(gameObject(), effectType);
  }
}

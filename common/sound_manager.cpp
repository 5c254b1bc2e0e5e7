/*
 * Plays one-shot effects and switches the siren object through one registered copy. Creation
 * claims the static slot and destruction frees it, while ClickIfPresent goes through the slot and
 * so does nothing before a copy is registered.
 */
#include "common/sound_manager.h"

#include "common/sound_switches.h"
#include "engine/audio/audio_clip_field.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/ui/ui_operations.h"

engine::Ref<soundManager> soundManager::instance_;

ENGINE_DEFINE_COMPONENT(soundManager)
void soundManager::Declare(engine::ComponentDecl<soundManager>& d) {
  d.Field("click", &soundManager::click);
  d.Field("destinationReached", &soundManager::destinationReached);
  d.Field("goodJob", &soundManager::goodJob);
  d.Field("trafficViolation", &soundManager::trafficViolation);
  d.Field("rightTurn", &soundManager::rightTurn);
  d.Field("leftTurn", &soundManager::leftTurn);
  d.Field("bushorn", &soundManager::bushorn);
  d.Field("trafichorn", &soundManager::trafichorn);
  d.Field("busreverse", &soundManager::busreverse);
  d.Field("enginstart", &soundManager::enginstart);
  d.Field("checkpoints", &soundManager::checkpoints);
  d.Field("typing", &soundManager::typing);
  d.Field("opendoor", &soundManager::opendoor);
  d.Field("source", &soundManager::source);
  d.Field("sirenLoop", &soundManager::sirenLoop);
  engine::DeclareOperation(d, "Click", &soundManager::Click);
  engine::DeclareOperation(d, "PlayStopSirenLoop", &soundManager::PlayStopSirenLoop);
}

void soundManager::ClickIfPresent() {
  if (soundManager* s = instance()) s->Click();
}

void soundManager::OnCreate() {
  // Returning here also skips DontDestroyOnLoad, so a later copy is not kept across scene loads.
  if (instance_) return;
  instance_ = this;
  gameObject()->engine().DontDestroyOnLoad(gameObject());
}

void soundManager::OnDestroy() {
  // Only the registered copy may clear the slot; otherwise a duplicate going away with its scene
  // would unregister the one still in use.
  if (instance_.get() == this) instance_ = nullptr;
}

void soundManager::Click() { PlayClip(click); }

void soundManager::PlayClip(const engine::AudioClipPtr& clip) {
  engine::AudioSource* s = source.get();
  // The effects switch is read at each play, so a change counts from the next one-shot on.
  if (clip == nullptr || s == nullptr || !sound_switches::EffectsOn()) return;
  s->PlayOneShot(clip);
}

void soundManager::PlayStopSirenLoop(bool state) {
  // Unlike PlayClip, this does not consult the effects switch.
  if (engine::GameObject* siren = sirenLoop.get()) siren->SetActive(state);
}

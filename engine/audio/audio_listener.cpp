/*
 * Tells the audio service when this component is enabled or disabled and relays app pauses to it,
 * keeping the service pointer found on enabling and doing nothing without one.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_service.h"
#include "engine/core/component_decl.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(AudioListener)

void AudioListener::Declare(ComponentDecl<AudioListener>&) {}

void AudioListener::OnEnable() {
  if (service_ == nullptr) service_ = AudioService::Current();
  if (service_ != nullptr) service_->ListenerEnabled(this);
}

void AudioListener::OnDisable() {
  if (service_ != nullptr) service_->ListenerDisabled(this);
}

void AudioListener::OnAppPause(bool paused) {
  if (service_ != nullptr) service_->SetPaused(paused);
}

}  // namespace engine

/*
 * Registers the two audio component types with the component registry, in one call without any
 * arguments.
 */
#include "engine/audio/register_audio_components.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_type.h"

namespace engine {

void RegisterAudioComponents() {
  ComponentRegistry::Register<AudioSource>();
  ComponentRegistry::Register<AudioListener>();
}

}  // namespace engine

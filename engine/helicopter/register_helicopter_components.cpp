/*
 * Fills the component registry for helicopter scenes in one call: the physics, render and audio
 * groups go in through their own functions, then the four helicopter types are added one at a time
 * through ComponentRegistry::Register.
 */
#include "engine/helicopter/register_helicopter_components.h"

#include "engine/audio/register_audio_components.h"
#include "engine/core/component_type.h"
#include "engine/helicopter/heli_checkpoint.h"
#include "engine/helicopter/heli_course.h"
#include "engine/helicopter/heli_follow_camera.h"
#include "engine/helicopter/helicopter_controller.h"
#include "engine/physics/physics_components.h"
#include "engine/render/register_render_components.h"

namespace engine {

void RegisterHelicopterComponents() {
  RegisterPhysicsComponents();
  RegisterRenderComponents();
  RegisterAudioComponents();
  ComponentRegistry::Register<HelicopterController>();
  ComponentRegistry::Register<HeliFollowCamera>();
  ComponentRegistry::Register<HeliCheckpoint>();
  ComponentRegistry::Register<HeliCourse>();
}

}  // namespace engine

/*
 * Adds the on-foot component types to the component registry and runs the physics and render
 * registrations first, so a caller needs this one call for all three groups.
 */
#include "engine/character/register_character_components.h"

#include "engine/character/animator.h"
#include "engine/character/orbit_camera.h"
#include "engine/character/third_person_controller.h"
#include "engine/core/component_type.h"
#include "engine/physics/physics_components.h"
#include "engine/render/register_render_components.h"

namespace engine {

void RegisterCharacterComponents() {
  RegisterPhysicsComponents();
  RegisterRenderComponents();
  ComponentRegistry::Register<ThirdPersonController>();
  ComponentRegistry::Register<OrbitCamera>();
  ComponentRegistry::Register<Animator>();
}

}  // namespace engine

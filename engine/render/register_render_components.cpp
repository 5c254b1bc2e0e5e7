/*
 * Enters six render component types in the shared ComponentRegistry, which is how scene files come
 * to know them. It keeps no state itself, and has to run before a scene that uses them is loaded.
 */
#include "engine/render/register_render_components.h"

#include "engine/core/component_type.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"

namespace engine {

void RegisterRenderComponents() {
  ComponentRegistry::Register<MeshRenderer>();
  ComponentRegistry::Register<Camera>();
  ComponentRegistry::Register<Light>();
  ComponentRegistry::Register<ParticleSystem>();
  ComponentRegistry::Register<Environment>();
  ComponentRegistry::Register<BlobShadow>();
}

}  // namespace engine

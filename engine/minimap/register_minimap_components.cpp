/*
 * Registers the minimap's three component types with ComponentRegistry, including MinimapAtlas,
 * which MinimapAtlas::Obtain adds to an object from code.
 */
#include "engine/minimap/register_minimap_components.h"

#include "engine/core/component_type.h"
#include "engine/minimap/minimap_atlas.h"
#include "engine/minimap/minimap_camera.h"
#include "engine/minimap/minimap_view.h"

namespace engine {

void RegisterMinimapComponents() {
  ComponentRegistry::Register<MinimapAtlas>();
  ComponentRegistry::Register<MinimapCamera>();
  ComponentRegistry::Register<MinimapView>();
}

}  // namespace engine

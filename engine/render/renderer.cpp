/*
 * Registers Renderer as a component and declares its five data fields by name; a field added to
 * the class needs its own line in Declare.
 */
#include "engine/render/renderer.h"

#include "engine/core/component_decl.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Renderer)
void Renderer::Declare(ComponentDecl<Renderer>& d) {
  d.Field("castShadows", &Renderer::castShadows);
  d.Field("staticGeometry", &Renderer::staticGeometry);
  d.Field("receiveShadows", &Renderer::receiveShadows);
  d.Field("lightmapIndex", &Renderer::lightmapIndex);
  d.Field("sortingOrder", &Renderer::sortingOrder);
}

}  // namespace engine

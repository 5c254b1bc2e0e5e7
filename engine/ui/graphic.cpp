/*
 * Registers colour and raycastTarget; tint_ is left out, being runtime state set through SetTint.
 */
#include "engine/ui/graphic.h"

#include "engine/core/component_decl.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Graphic)

void Graphic::Declare(ComponentDecl<Graphic>& d) {
  d.Field("color", &Graphic::color_);
  d.Field("raycastTarget", &Graphic::raycastTarget_);
}

}  // namespace engine

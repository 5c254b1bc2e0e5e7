/*
 * Lists the group's fields and its one operation by name; fields bind to the members directly, so
 * alpha() clamps again when read.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/component_decl.h"
#include "engine/ui/ui_operations.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(CanvasGroup)

void CanvasGroup::Declare(ComponentDecl<CanvasGroup>& d) {
  d.Field("alpha", &CanvasGroup::alpha_);
  d.Field("interactable", &CanvasGroup::interactable_);
  d.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_);
  DeclareOperation(d, "SetAlpha", &CanvasGroup::SetAlpha);
}

}  // namespace engine

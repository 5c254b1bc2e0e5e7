/*
 * Enters the widget component types into the component registry in one call, then adds the one
 * operation that is bound directly here.
 */
#include "engine/ui/ui_components.h"

#include "engine/core/component_type.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_operations.h"
#include "engine/ui/widget_animator.h"

namespace engine {

void RegisterUiComponents() {
  ComponentRegistry::Register<RectTransform>();
  ComponentRegistry::Register<Canvas>();
  ComponentRegistry::Register<CanvasGroup>();
  ComponentRegistry::Register<Image>();
  ComponentRegistry::Register<Text>();
  ComponentRegistry::Register<Button>();
  ComponentRegistry::Register<Toggle>();
  ComponentRegistry::Register<Scrollbar>();
  ComponentRegistry::Register<WidgetAnimator>();

  // Toggle binds SetIsOn inside its own Declare; SetActive is bound here by name, so that
  // persistent calls on a GameObject can be resolved through UiOperations.
  UiOperations::Register<GameObject>("SetActive", &GameObject::SetActive);
}

}  // namespace engine

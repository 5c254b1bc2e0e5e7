#include "framework/method_extensions.h"

#include <vector>

#include "engine/core/object.h"

void MethodExtensions::SetActiveRecursivelyL(engine::GameObject* go, bool active) {
  if (go == nullptr || go->isDestroyed()) return;
  go->SetActive(active);
  // Hooks run by SetActive may reparent or destroy children, so walk a copy
  // and skip what is gone.
  std::vector<engine::Ref<engine::GameObject>> children(go->children().begin(), go->children().end());
  for (const engine::Ref<engine::GameObject>& child : children) {
    if (engine::GameObject* c = child.get()) SetActiveRecursivelyL(c, active);
  }
}

#include "framework/method_extensions.h"

#include <array>

#include <vector>

#include "engine/core/object.h"

void MethodExtensions::SetActiveRecursivelyL(engine::GameObject* go, bool active) {
  if (go == nullptr || go->isDestroyed()) return;
  go->SetActive(active);
  // Hooks run by SetActive may reparent or destroy children, so walk a copy
  // and skip what is gone. The copy stays on the stack for the usual few
  // children, so switching a pooled object on or off allocates nothing.
  const std::vector<engine::GameObject*>& kids = go->children();
  constexpr size_t kOnStack = 32;
  if (kids.size() <= kOnStack) {
    std::array<engine::Ref<engine::GameObject>, kOnStack> children;
    const size_t n = kids.size();
    for (size_t i = 0; i < n; ++i) children[i] = kids[i];
    for (size_t i = 0; i < n; ++i) {
      if (engine::GameObject* c = children[i].get()) SetActiveRecursivelyL(c, active);
    }
    return;
  }
  std::vector<engine::Ref<engine::GameObject>> children(kids.begin(), kids.end());
  for (const engine::Ref<engine::GameObject>& child : children) {
    if (engine::GameObject* c = child.get()) SetActiveRecursivelyL(c, active);
  }
}

/*
 * Keeps one process-wide weak link that each Set replaces; Clear compares first, so an old root
 * going away cannot drop its successor's link.
 */
#include "framework/level_root_link.h"

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace {
engine::Ref<engine::GameObject>& Link() {
  static engine::Ref<engine::GameObject> link;
  return link;
}
}  // namespace

void LevelRootLink::Set(engine::GameObject* root) { Link() = root; }

void LevelRootLink::Clear(engine::GameObject* root) {
  if (Link().get() == root) Link().reset();
}

engine::GameObject* LevelRootLink::Object() { return Link().get(); }

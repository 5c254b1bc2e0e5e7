/*
 * Keeps a list of the enabled BackKey components and presses the button of the one drawn on top
 * when Cancel goes down. OnEnable and OnDisable maintain the list, Top ranks its active entries by
 * their place in the object tree, and OnUpdate lets one press through per frame.
 */
#include "menu/back_key.h"

#include <algorithm>

#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input_actions.h"
#include "engine/ui/button.h"

ENGINE_DEFINE_COMPONENT(BackKey)
void BackKey::Declare(engine::ComponentDecl<BackKey>& d) { d.Field("button", &BackKey::button); }

namespace {

// Sibling indexes from the root down: later in this order is drawn later,
// so it is on top.
void DrawOrder(const engine::GameObject* o, std::vector<int>& out) {
  out.clear();
  for (; o != nullptr; o = o->parent()) out.push_back(o->GetSiblingIndex());
  std::reverse(out.begin(), out.end());
}

// Starts at the largest uint64_t, so frame 0 does not count as already handled.
uint64_t& HandledFrame() {
  static uint64_t frame = ~uint64_t{0};
  return frame;
}

}  // namespace

std::vector<engine::Ref<BackKey>>& BackKey::Shown() {
  static std::vector<engine::Ref<BackKey>> shown;
  return shown;
}

void BackKey::OnEnable() { Shown().push_back(engine::Ref<BackKey>(this)); }

void BackKey::OnDisable() {
  std::erase_if(Shown(), [this](const engine::Ref<BackKey>& k) { return !k || k.get() == this; });
}

bool BackKey::usable() const {
  engine::Button* b = button.get();
  return b != nullptr && b->isActiveAndEnabled() && b->IsInteractable();
}

BackKey* BackKey::Top() {
  BackKey* top = nullptr;
  std::vector<int> topOrder, order;
  for (const engine::Ref<BackKey>& k : Shown()) {
    BackKey* key = k.get();
    if (key == nullptr || !key->gameObject()->activeInHierarchy()) continue;
    DrawOrder(key->gameObject(), order);
    // Vectors compare element by element: {0, 2} beats {0, 1, 5}, and {0, 1, 3} beats its own
    // parent {0, 1}.
    if (top == nullptr || order > topOrder) {
      top = key;
      topOrder = order;
    }
  }
  return top;
}

bool BackKey::PressTop() {
  BackKey* top = Top();
  if (top == nullptr) return false;
  if (top->usable()) top->button->Press();
  return true;
}

void BackKey::OnUpdate() {
  // Every shown BackKey updates; the first one of the frame answers for all.
  const uint64_t frame = engine::Time::frameCount();
  if (HandledFrame() == frame || !engine::InputActions::WentDown("Cancel")) return;
  // Marked before the press, because the press may enable another panel whose OnUpdate still sees
  // Cancel down in this frame.
  HandledFrame() = frame;
  PressTop();
}

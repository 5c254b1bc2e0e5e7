#include "engine/core/hook_lists.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/component_type.h"

namespace engine {

namespace {
constexpr size_t kInsertionSortAtMost = 64;
// Room for a big scene's lists up front: a list that outgrows its room
// allocates in the frame a component comes live.
constexpr size_t kItemsRoom = 1024;
constexpr size_t kPendingRoom = 256;
}  // namespace

HookLists::HookLists() {
  for (List& l : lists_) {
    l.items.reserve(kItemsRoom);
    l.scratch.reserve(kItemsRoom);
    l.pending.reserve(kPendingRoom);
  }
}

// Component::hookSlot_[list]: >= 0 index in items, -1 absent, <= -2 index
// (-2 - i) in pending.

void HookLists::Add(Component* c, int list) {
  if (c->hookSlot_[list] != -1) return;
  List& l = lists_[list];
  l.pending.push_back({c, c->type_->executionOrder(), c->sequence_});
  // Pending index 0 is stored as -2 and index 3 as -5; Remove decodes it as -2 - (-5) = 3.
  c->hookSlot_[list] = -2 - static_cast<int32_t>(l.pending.size() - 1);
}

void HookLists::Remove(Component* c, int list) {
  const int32_t slot = c->hookSlot_[list];
  if (slot == -1) return;
  List& l = lists_[list];
  if (slot >= 0) {
    l.items[static_cast<size_t>(slot)].component = nullptr;
    ++l.holes;
  } else {
    l.pending[static_cast<size_t>(-2 - slot)].component = nullptr;
  }
  c->hookSlot_[list] = -1;
}

void HookLists::Merge(int list) {
  List& l = lists_[list];
  if (l.pending.empty() && l.holes == 0) return;
  std::erase_if(l.pending, [](const Entry& e) { return e.component == nullptr; });
  // By order, keeping the order they were added in among equals. A frame
  // adds a few entries, mostly of equal order: an insertion sort, as
  // stable_sort takes a heap buffer every time; a scene's load adds
  // thousands.
  const auto byOrder = [](const Entry& a, const Entry& b) { return a.order < b.order; };
  if (l.pending.size() > kInsertionSortAtMost) {
    std::stable_sort(l.pending.begin(), l.pending.end(), byOrder);
  } else {
    for (size_t i = 1; i < l.pending.size(); ++i) {
      const Entry e = l.pending[i];
      size_t j = i;
      for (; j > 0 && byOrder(e, l.pending[j - 1]); --j) l.pending[j] = l.pending[j - 1];
      l.pending[j] = e;
    }
  }
  l.scratch.clear();
  size_t p = 0;
  for (const Entry& e : l.items) {
    if (e.component == nullptr) continue;
    while (p < l.pending.size() && l.pending[p].order < e.order) l.scratch.push_back(l.pending[p++]);
    l.scratch.push_back(e);
  }
  while (p < l.pending.size()) l.scratch.push_back(l.pending[p++]);
  l.pending.clear();
  l.items.swap(l.scratch);
  l.holes = 0;
  for (size_t i = 0; i < l.items.size(); ++i) l.items[i].component->hookSlot_[list] = static_cast<int32_t>(i);
}

size_t HookLists::Count(int list) const {
  const List& l = lists_[list];
  size_t n = 0;
  for (const Entry& e : l.items) n += e.component != nullptr ? 1 : 0;
  for (const Entry& e : l.pending) n += e.component != nullptr ? 1 : 0;
  return n;
}

}  // namespace engine

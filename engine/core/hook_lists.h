#pragma once
// The engine's per-hook call lists (physics step, update, late update, end of
// frame). Only components that override a hook are in its list, sorted by
// their type's execution order and then by creation.
//
// Adding during a walk is safe: the newcomer waits in `pending_` and joins at
// the next walk. Removing during a walk empties its slot; the walk skips it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class HookLists {
public:
  HookLists();
  void Add(Component* c, int list);
  void Remove(Component* c, int list);
  // Calls f(component) for every entry present when the walk starts.
  template <class F>
  void ForEach(int list, F&& f) {
    Merge(list);
    std::vector<Entry>& items = lists_[list].items;
    const size_t n = items.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = items[i].component;
      if (c != nullptr) f(c);
    }
  }
  size_t Count(int list) const;

private:
  struct Entry {
    Component* component;
    int order;
    uint64_t sequence;
  };
  struct List {
    std::vector<Entry> items, pending, scratch;
    size_t holes = 0;
  };
  void Merge(int list);
  List lists_[4];
};

}  // namespace engine

#pragma once
// The renderer's lists of live components (renderers, cameras, lights,
// particle systems). Components join in OnEnable and leave in OnDisable and
// in their destructor (an engine torn down silently runs no hooks), so a
// list never holds a freed component. Removal swaps with the last entry.

#include <vector>

namespace engine {

class Engine;

template <class T>
class ComponentList {
public:
  ComponentList() { items_.reserve(kRoom); }
  void Add(T* c) {
    if (c->listSlot_ >= 0) return;
    c->listSlot_ = static_cast<int>(items_.size());
    items_.push_back(c);
  }
  void Remove(T* c) {
    const int slot = c->listSlot_;
    if (slot < 0) return;
    T* last = items_.back();
    items_[slot] = last;
    last->listSlot_ = slot;
    items_.pop_back();
    c->listSlot_ = -1;
  }
  const std::vector<T*>& items() const { return items_; }

private:
  // Room for a busy run's lights and particle systems up front (the city's
  // renderers outgrow it while it loads).
  static constexpr size_t kRoom = 256;
  std::vector<T*> items_;
};

}  // namespace engine

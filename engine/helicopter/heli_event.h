#pragma once
// A list of callbacks that game code and the course subscribe to (a ring's
// CheckpointActivated, the course's onCourseComplete).
//
//   int id = ring->CheckpointActivated.Subscribe([](HeliCheckpoint& r, Collider* other) { ... });
//   ring->CheckpointActivated.Unsubscribe(id);
//
// Invoking is safe against handlers that subscribe or unsubscribe: a handler
// removed during a call is not called afterwards, one added during a call
// waits for the next. Handlers must not keep the pointers they are given
// beyond the call (hold a Ref instead).

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class HeliEvent {
public:
  using Handler = std::function<void(Args...)>;

  // An id above 0, for Unsubscribe. Empty handlers are refused (0).
  int Subscribe(Handler handler) {
    if (!handler) return 0;
    const int id = ++lastId_;
    entries_.push_back({id, std::move(handler)});
    return id;
  }
  void Unsubscribe(int id) {
    for (Entry& e : entries_) {
      if (e.id == id) e.id = 0;  // swept after the outermost call
    }
    if (depth_ == 0) Sweep();
  }
  void Clear() {
    for (Entry& e : entries_) e.id = 0;
    if (depth_ == 0) Sweep();
  }
  size_t count() const {
    size_t n = 0;
    for (const Entry& e : entries_) n += e.id != 0 ? 1 : 0;
    return n;
  }

  void Invoke(Args... args) {
    const size_t end = entries_.size();
    ++depth_;
    for (size_t i = 0; i < end && i < entries_.size(); ++i) {
      if (entries_[i].id == 0) continue;
      // A copy: the handler may subscribe, which can move the list.
      Handler h = entries_[i].handler;
      h(args...);
    }
    if (--depth_ == 0) Sweep();
  }

private:
  struct Entry {
    int id;
    Handler handler;
  };
  void Sweep() {
    std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
  }

  std::vector<Entry> entries_;
  int lastId_ = 0;
  int depth_ = 0;
};

}  // namespace engine

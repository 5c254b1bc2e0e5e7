#pragma once
// ListG<T>: an intrusive doubly linked list over components derived from
// ListNodeG<T>. It owns nothing and allocates nothing: adding and removing a
// node only rewrites links, which is why the spawner keeps its live vehicles
// and bonuses this way.
//
// Add does not check whether the node is already linked. Removing the node
// a walk is standing on clears its `next` link and so ends the walk, which is
// what happens when a vehicle deactivates itself mid-walk; a node destroyed
// mid-walk ends it the same way.

#include <cstddef>
#include <span>

#include "engine/base/log.h"
#include "engine/core/object.h"
#include "framework/list_node_g.h"

template <class T>
class ListG {
public:
  ListG() = default;
  ListG(const ListG&) = delete;
  ListG& operator=(const ListG&) = delete;

  void Add(T* item) {
    if (item == nullptr) return;
    if (!head) {
      head = item;
      tail = item;
      item->previous.reset();
      item->next.reset();
    } else {
      tail->next = item;
      item->previous = tail;
      item->next.reset();
      tail = item;
    }
    ++size;
  }

  bool Remove(T* item) {
    if (item == nullptr) return false;
    const bool isHead = head == item;
    const bool isTail = tail == item;
    if (isHead && isTail) {
      head.reset();
      tail.reset();
    } else if (isHead) {
      head = head->next;
      if (head) head->previous.reset();
    } else if (isTail) {
      tail = tail->previous;
      if (tail) tail->next.reset();
    } else {
      if (!item->previous && !item->next) return false;  // in no list
      if (item->previous) item->previous->next = item->next;
      if (item->next) item->next->previous = item->previous;
    }
    item->previous.reset();
    item->next.reset();
    --size;
    return true;
  }

  void Clear() {
    for (T* node = head.get(); node != nullptr;) {
      T* following = node->next.get();
      node->previous.reset();
      node->next.reset();
      node = following;
    }
    head.reset();
    tail.reset();
    size = 0;
  }

  // Engine object equality: a destroyed node is in no list.
  bool Contains(const engine::Ref<T>& item) const {
    for (T* node = head.get(); node != nullptr; node = node->next.get()) {
      if (item == node) return true;
    }
    return false;
  }

  // Head to tail into consecutive slots from `index`. Stops (with an error
  // line) where the array ends; returns the number of nodes written.
  int CopyTo(std::span<T*> array, int index) const { return CopyInto(array, index); }
  int CopyTo(std::span<engine::Object*> array, int index) const { return CopyInto(array, index); }

  template <class F>
  void ForEach(F&& action) const {
    for (T* node = head.get(); node != nullptr; node = node->next.get()) action(node);
  }

  int Count() const { return size; }
  T* Head() const { return head.get(); }
  T* Tail() const { return tail.get(); }
  static constexpr bool IsReadOnly() { return false; }
  static constexpr bool IsSynchronized() { return false; }
  static constexpr const void* SyncRoot() { return nullptr; }

  // A walk over the list by hand: MoveNext, then Current.
  class Enumerator {
  public:
    explicit Enumerator(const ListG* list) : list(list) {}
    bool MoveNext() {
      if (list == nullptr) return false;
      if (!started) {
        started = true;
        node = list->head;
      } else if (node) {
        node = node->next;
      }
      // Once the node is gone (removed, so its `next` is none, or destroyed)
      // the walk is over; it does not start again from the head.
      return static_cast<bool>(node);
    }
    T* Current() const { return node.get(); }
    void Reset() {
      node.reset();
      started = false;
    }
    void Dispose() {
      list = nullptr;
      node.reset();
    }

  private:
    const ListG* list;
    engine::Ref<T> node;
    bool started = false;
  };
  Enumerator GetEnumerator() const { return Enumerator(this); }

  // Range-for over the nodes, with the same rules as Enumerator.
  class Iterator {
  public:
    explicit Iterator(T* node) : node(node) {}
    T* operator*() const { return node.get(); }
    Iterator& operator++() {
      T* current = node.get();
      node = current != nullptr ? current->next : engine::Ref<T>();
      return *this;
    }
    bool operator==(const Iterator& other) const { return node == other.node; }

  private:
    engine::Ref<T> node;
  };
  Iterator begin() const { return Iterator(head.get()); }
  Iterator end() const { return Iterator(nullptr); }

private:
  template <class P>
  int CopyInto(std::span<P> array, int index) const {
    int written = 0;
    size_t slot = index < 0 ? array.size() : static_cast<size_t>(index);
    for (T* node = head.get(); node != nullptr; node = node->next.get()) {
      if (slot >= array.size()) {
        engine::Log::Error("ListG::CopyTo: the array is too short for the list");
        break;
      }
      array[slot++] = node;
      ++written;
    }
    return written;
  }

  engine::Ref<T> head;
  engine::Ref<T> tail;
  int size = 0;
};

/*
 * Delivers a message in two phases: it first collects the matching components onto a shared stack,
 * then calls their handlers in that order. Delivery by text looks up the id first and joins the
 * same path. Nested deliveries share the stack, each working only in the range above its own
 * starting size and restoring that size when done.
 */
#include "engine/core/messaging.h"

#include <vector>

#include "engine/base/log.h"
#include "engine/core/component_type.h"
#include "engine/core/game_object.h"

namespace engine {
namespace {

// The id is kept beside the pointer so that a receiver can be checked without touching a component
// that may be gone.
struct Receiver {
  Component* component;
  ObjectId id;
  MessageThunk thunk;
};

// One stack of receivers for all deliveries; a delivery made from inside a
// handler pushes above the one that is running. Its capacity only grows.
std::vector<Receiver>& ReceiverStack() {
  static std::vector<Receiver> stack = [] {
    std::vector<Receiver> s;
    s.reserve(4096);
    return s;
  }();
  return stack;
}

void CollectFrom(GameObject* o, uint32_t id, std::vector<Receiver>& out) {
  for (const auto& c : o->components()) {
    if (c->isDestroyed()) continue;
    if (MessageThunk t = c->type().FindHandler(id)) out.push_back({c.get(), c->objectId(), t});
  }
}

void CollectTree(GameObject* o, uint32_t id, std::vector<Receiver>& out) {
  if (!o->activeInHierarchy()) return;
  CollectFrom(o, id, out);
  for (GameObject* child : o->children()) CollectTree(child, id, out);
}

}  // namespace

int DeliverMessage(GameObject* target, uint32_t messageId, const MessageArg& arg, bool broadcast,
                   Receivers receivers) {
  std::vector<Receiver>& stack = ReceiverStack();
  // With 3 outer receivers in place, a nested delivery starts at base 3; if it finds 2 it runs
  // entries 3 and 4, then shrinks the stack back to 3.
  const size_t base = stack.size();
  if (target != nullptr && target->IsAlive() && messageId != 0) {
    if (broadcast) {
      CollectTree(target, messageId, stack);
    } else if (target->activeInHierarchy()) {
      CollectFrom(target, messageId, stack);
    }
  }
  const size_t end = stack.size();
  int delivered = 0;
  for (size_t i = base; i < end; ++i) {
    const Receiver r = stack[i];  // copy: a nested delivery may grow the stack
    if (!ObjectRegistry::IsAlive(r.id)) continue;
    r.thunk(r.component, arg, messageId);
    ++delivered;
  }
  stack.resize(base);
  // This tests what was collected, not `delivered`: receivers destroyed before their turn do not
  // cause the error.
  if (end == base && receivers == Receivers::Required) {
    Log::Error("SendMessage " + MessageName::NameOf(messageId) + " has no receiver! (object '" +
               (target != nullptr && target->IsAlive() ? target->name() : std::string("none")) + "')");
  }
  return delivered;
}

int SendMessageNamed(GameObject* target, std::string_view name, const MessageArg& arg, Receivers receivers) {
  const uint32_t id = MessageName::Lookup(name);
  if (id == 0) {
    if (receivers == Receivers::Required) {
      Log::Error("SendMessage " + std::string(name) + " has no receiver! (object '" +
                 (target != nullptr && target->IsAlive() ? target->name() : std::string("none")) + "')");
    }
    return 0;
  }
  return DeliverMessage(target, id, arg, false, receivers);
}

}  // namespace engine

#pragma once
// Sending named messages to scene objects.
//
// Send: every component of the object that handles the message, in component
// order. Broadcast: the object and then its descendants, depth first in child
// order. Inactive objects (and whole inactive subtrees) are skipped; disabled
// components still receive. Receivers are taken before the first delivery, so
// handlers may deactivate, reparent or destroy objects meanwhile: destroyed
// receivers are skipped, the rest still receive. No allocation, except for
// the error line when a required message finds no receiver.

#include <string_view>

#include "engine/core/message.h"

namespace engine {

class GameObject;

// Returns the number of components that received it.
int DeliverMessage(GameObject* target, uint32_t messageId, const MessageArg& arg, bool broadcast,
                   Receivers receivers);

inline int SendMessage(GameObject* target, const MessageName& message,
                       Receivers receivers = Receivers::Required) {
  return DeliverMessage(target, message.id(), MessageArg{}, false, receivers);
}
template <class A>
int SendMessage(GameObject* target, const Message<A>& message, const A& arg,
                Receivers receivers = Receivers::Required) {
  return DeliverMessage(target, message.id(), MessageArg::Of(arg), false, receivers);
}
inline int BroadcastMessage(GameObject* target, const MessageName& message,
                            Receivers receivers = Receivers::Required) {
  return DeliverMessage(target, message.id(), MessageArg{}, true, receivers);
}
template <class A>
int BroadcastMessage(GameObject* target, const Message<A>& message, const A& arg,
                     Receivers receivers = Receivers::Required) {
  return DeliverMessage(target, message.id(), MessageArg::Of(arg), true, receivers);
}

// By a name known only as text (from data). An unknown name has no receiver.
int SendMessageNamed(GameObject* target, std::string_view name, const MessageArg& arg,
                     Receivers receivers = Receivers::Required);

}  // namespace engine

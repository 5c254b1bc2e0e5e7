#pragma once
// Named messages: the names and argument types that components exchange.
//
// A message name is interned once, when its constant is made; sending and
// broadcasting then work with its small integer id and allocate nothing.
// `Message<A>` carries an argument of type A (`Message<>` none). Receivers
// declare their handlers per component type (see ComponentDecl::Handle): a
// handler takes the argument or takes nothing, in which case the argument is
// dropped, so one name can reach receivers of both kinds.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/type_key.h"

namespace engine {

class MessageName {
public:
  explicit MessageName(std::string_view name, TypeKey argType = nullptr);

  uint32_t id() const { return id_; }
  const std::string& name() const;
  // The argument type the name was first interned with (none: no argument).
  TypeKey argType() const { return argType_; }

  // The id of an already interned name, or 0 when nobody declared it.
  static uint32_t Lookup(std::string_view name);
  static const std::string& NameOf(uint32_t id);
  static uint32_t Count();

private:
  uint32_t id_;
  TypeKey argType_;
};

struct NoArg {};

template <class A = NoArg>
class Message : public MessageName {
public:
  using Arg = A;
  explicit Message(std::string_view name)
      : MessageName(name, std::is_same_v<A, NoArg> ? nullptr : TypeKeyOf<A>()) {}
};

// The argument as it travels: a pointer to the value and its type.
struct MessageArg {
  const void* value = nullptr;
  TypeKey type = nullptr;

  template <class A>
  static MessageArg Of(const A& a) {
    return MessageArg{&a, TypeKeyOf<A>()};
  }
};

// Whether a message must reach at least one receiver. A required message
// with no receiver logs an error; the sender carries on either way.
enum class Receivers { Required, Optional };

}  // namespace engine

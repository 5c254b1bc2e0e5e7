#pragma once
// Which axes of a body are locked, as flags. In scene files the field takes
// an integer (the flag bits), one name ("FreezeRotation"), names joined by
// '|' ("FreezePositionY|FreezeRotation"), or a list of names.

#include <nlohmann/json_fwd.hpp>

namespace engine {

enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
  FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<int>(a) & static_cast<int>(RigidbodyConstraints::FreezeAll));
}
// True when every flag of `flags` is set in `c`.
constexpr bool HasAll(RigidbodyConstraints c, RigidbodyConstraints flags) { return (c & flags) == flags; }

class LoadContext;
class SaveContext;

// The scene-file codec (defined in rigidbody.cpp). Declared here, next to the
// type, so no file ever instantiates the plain enumeration codec for it.
template <class F, class Enable>
struct FieldCodec;
template <>
struct FieldCodec<RigidbodyConstraints, void> {
  static void Load(RigidbodyConstraints& out, const nlohmann::json& j, LoadContext& ctx);
  static void Save(const RigidbodyConstraints& in, nlohmann::json& out, SaveContext& ctx);
};

}  // namespace engine

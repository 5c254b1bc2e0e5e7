#pragma once
// A cheap run-time key per C++ type: the address of a per-type static.

namespace engine {

using TypeKey = const void*;

template <class T>
struct TypeKeyHolder {
  static constexpr char tag = 0;
};

template <class T>
constexpr TypeKey TypeKeyOf() {
  return &TypeKeyHolder<T>::tag;
}

}  // namespace engine

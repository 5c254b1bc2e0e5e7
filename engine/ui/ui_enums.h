#pragma once
// Lets widget headers name their enum values for scene files without
// pulling in the whole field-declaration machinery.

#include <array>
#include <utility>

namespace engine {
template <class E>
struct EnumNames;
}  // namespace engine

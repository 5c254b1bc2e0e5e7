#pragma once
// MileStone: a checkpoint region known to the road-object index. When its
// LevelObject is filed ("OnInit") its box becomes a cube around the object
// with half-size `radius`, so that a query for anything within `radius` of
// the milestone finds it wherever it stands. The milestone manager reads
// `type`, `radius`, `upVector` and `layersMask`.

#include <array>
#include <utility>

#include "engine/core/component.h"
#include "math/vector3g.h"

namespace engine {
template <class E>
struct EnumNames;
}

class MileStone : public engine::Component {
  ENGINE_COMPONENT(MileStone)
public:
  enum class Type : int { Spherical = 0, Cylindrical = 1 };

  Type type = Type::Spherical;
  float radius = 0.0f;
  Vector3G upVector = Vector3G::up;
  int layersMask = -1;

  void OnInit();
};

template <>
struct engine::EnumNames<MileStone::Type> {
  static constexpr std::array<std::pair<MileStone::Type, const char*>, 2> values{{
      {MileStone::Type::Spherical, "Spherical"},
      {MileStone::Type::Cylindrical, "Cylindrical"},
  }};
};

// Small helpers of the city's plain records.

#include "career/city/city_types.h"

#include <algorithm>
#include <cmath>

#include "math/mathg.h"

const char* CitySideName(CitySide side) {
  switch (side) {
    case CitySide::North: return "north";
    case CitySide::East: return "east";
    case CitySide::South: return "south";
    case CitySide::West: return "west";
  }
  // Reached only by a value cast from outside the four enumerators, since each of them returns
  // above.
  return "?";
}

Vector3G CitySideDirection(CitySide side) {
  switch (side) {
    case CitySide::North: return Vector3G(0, 0, 1);
    case CitySide::East: return Vector3G(1, 0, 0);
    case CitySide::South: return Vector3G(0, 0, -1);
    case CitySide::West: return Vector3G(-1, 0, 0);
  }
  return Vector3G(0, 0, 1);
}

// The angles match CitySideDirection under CityPose::forward(): East gives 90, whose sine and
// cosine give (1, 0, 0). Change both switches together.
float CitySideHeading(CitySide side) {
  switch (side) {
    case CitySide::North: return 0.0f;
    case CitySide::East: return 90.0f;
    case CitySide::South: return 180.0f;
    case CitySide::West: return 270.0f;
  }
  return 0.0f;
}

QuaternionG CityPose::rotation() const { return QuaternionG::Euler(0.0f, heading, 0.0f); }

// Sine goes to x and cosine to z because heading 0 is +z. The result is level and of unit length.
Vector3G CityPose::forward() const {
  const float h = heading * MathG::ToRadians;
  return Vector3G(std::sin(h), 0.0f, std::cos(h));
}

Vector3G CityPose::right() const {
  const float h = heading * MathG::ToRadians;
  return Vector3G(std::cos(h), 0.0f, -std::sin(h));
}

CityRect CityRect::FromCenter(float x, float z, float sizeX, float sizeZ) {
  return {x - sizeX * 0.5f, z - sizeZ * 0.5f, x + sizeX * 0.5f, z + sizeZ * 0.5f};
}

// On each axis at most one outer term is positive, so the gap is 0 between the borders. A point 3
// east and 4 north of the north-east corner gives 5; p.y is ignored.
float CityRect::DistanceTo(const Vector3G& p) const {
  const float dx = std::max({minX - p.x, 0.0f, p.x - maxX});
  const float dz = std::max({minZ - p.z, 0.0f, p.z - maxZ});
  return std::sqrt(dx * dx + dz * dz);
}

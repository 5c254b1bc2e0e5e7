/*
 * Empties a box so that it can be grown from nothing, and formats a box as text.
 */
#include "math/boundsg.h"

#include <limits>

void BoundsG::Reset() {
  constexpr float kBig = std::numeric_limits<float>::max();  // 3.4028235e38
  min = Vector3G(kBig, kBig, kBig);
  // Uses -max because numeric_limits<float>::min() is the smallest positive normal value, not the
  // most negative.
  max = Vector3G(-kBig, -kBig, -kBig);
}

std::string BoundsG::ToString() const { return "min: " + min.ToString() + ", max: " + max.ToString(); }

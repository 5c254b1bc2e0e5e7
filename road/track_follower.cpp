#include "road/track_follower.h"

#include <algorithm>
#include <cmath>

int TrackFollower::DifficultyFromMeters(float sessionMeters) {
  // rint rounds halves to the even neighbour in the default rounding mode.
  const double d = std::rint(static_cast<double>(sessionMeters) * 0.05);
  return static_cast<int>(std::clamp(d, 0.0, 100.0));
}

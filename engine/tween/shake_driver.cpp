/*
 * Builds the zigzag of offsets a shake follows: a random first direction, then repeated reversals
 * with a random turn, each scaled by the fade. Planar shakes stay in the xy plane.
 */
#include "engine/tween/shake_driver.h"

#include <algorithm>
#include <cmath>

#include "engine/base/random.h"
#include "math/quaterniong.h"

namespace engine {

std::vector<Vector3G> ShakePath(const ShakeSettings& settings, bool planar) {
  const float duration = std::max(0.0f, settings.duration);
  // The defaults give 10 segments and 11 points; the minimum of 2 leaves one point off zero.
  const int segments = std::max(2, static_cast<int>(std::lround(std::max(0, settings.vibrato) * duration)));
  const float spread = std::clamp(settings.randomness, 0.0f, 180.0f);
  // All draws share this generator, so reordering them changes the path a seed yields.
  Random random(settings.seed);

  std::vector<Vector3G> path(segments + 1, Vector3G::zero);
  Vector3G direction;
  if (planar) {
    const float a = random.Range(0.0f, 360.0f) * 0.017453292f;
    direction = Vector3G(std::cos(a), std::sin(a), 0.0f);
  } else {
    const UnitVector3 u = random.OnUnitSphere();
    direction = Vector3G(u.x, u.y, u.z);
  }
  // Both end points are skipped and keep their zero.
  for (int k = 1; k < segments; ++k) {
    if (k > 1) {
      const float turn = random.Range(-spread, spread);
      Vector3G axis(0.0f, 0.0f, 1.0f);
      if (!planar) {
        // Any axis across the current direction; retry the rare draw that
        // lies along it.
        for (int attempt = 0; attempt < 4; ++attempt) {
          const UnitVector3 u = random.OnUnitSphere();
          axis = Vector3G::Cross(direction, Vector3G(u.x, u.y, u.z));
          if (axis.sqrMagnitude() > 1e-4f) break;
        }
        if (axis.sqrMagnitude() <= 1e-4f) axis = Vector3G::Cross(direction, Vector3G(0.0f, 1.0f, 0.3f));
        axis.Normalize();
      }
      direction = (QuaternionG::AngleAxis(turn, axis) * (-direction)).normalized();
    }
    // With 10 segments the reach falls from 0.9 at k = 1 to 0.1 at k = 9.
    const float reach = settings.fadeOut ? static_cast<float>(segments - k) / static_cast<float>(segments) : 1.0f;
    path[k] = direction * reach;
  }
  return path;
}

}  // namespace engine

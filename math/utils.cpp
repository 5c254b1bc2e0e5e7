#include "math/utils.h"

// Everything in Utils is constant or a template; this file keeps the header
// compiled on its own as part of game_math.
static_assert(Utils::ToKmh * Utils::ToMetersPerSecs > 0.9999f && Utils::ToKmh * Utils::ToMetersPerSecs < 1.0001f,
              "km/h and m/s factors must be inverses");
static_assert(Utils::ToCarMeters * Utils::ToRealMeters > 0.9999f && Utils::ToCarMeters * Utils::ToRealMeters < 1.0001f,
              "shown and world metre factors must be inverses");

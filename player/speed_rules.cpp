#include "player/speed_rules.h"

#include <algorithm>

#include "math/utils.h"

float TopSpeedMetersPerSecond(const TopSpeedState& s, float startSpeedKmh) {
  if (s.justStarted) return startSpeedKmh * Utils::ToMetersPerSecs;
  if (s.draftOn) return (s.maxSpeedKmh + s.draftDeltaKmh) * Utils::ToMetersPerSecs;
  const bool boosted = (s.nitroActive || s.backwashOn) && s.nitroRatio >= 0.25f;
  return (boosted ? s.nitroSpeedKmh : s.maxSpeedKmh) * Utils::ToMetersPerSecs;
}

float ForwardPush(const PushState& s) {
  float f = 0.0f;
  if (s.speed <= s.topSpeed) {
    if (s.altBackwash) {
      if (s.nitroActive) {
        f = s.dt * s.forwardAccNitro;
      } else if (!s.draftOn || s.isStopping) {
        f = s.dt * s.forwardAcc;
      } else {
        f = s.dt * s.draftAcceleration;
      }
    } else {
      f = s.dt * ((s.nitroActive || s.backwashOn) ? s.forwardAccNitro : s.forwardAcc);
    }
  } else {
    f = s.speed >= s.topSpeed + 10.0f ? s.dt * s.backwardAcc : 0.0f;
  }
  // A car whose time is up brakes whatever its speed, also just above its
  // top speed where a racing car would only roll.
  if (s.isStopping && s.forwardAcc < 0.0f) f = std::min(f, s.dt * s.forwardAcc);
  return f;
}

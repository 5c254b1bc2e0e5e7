#pragma once
// A shake: the value jitters about where it was when the shake started and
// comes back there exactly at the end.
//
// The path is a chain of `vibrato` points per second. Each point lies roughly
// opposite the previous one: the reversed direction turned by a random angle
// of up to `randomness` degrees (0 shakes along one line, 180 anywhere). Its
// distance is `strength` per axis, fading linearly to nothing with fadeOut.
// The seed fixes the path, so a seeded run shakes the same way every time.

#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/vector2.h"
#include "engine/tween/tween_driver.h"
#include "math/vector3g.h"

namespace engine {

struct ShakeSettings {
  float duration = 1.0f;
  int vibrato = 10;
  float randomness = 90.0f;
  bool fadeOut = true;
  uint64_t seed = 0;
};

// Offsets (before scaling by strength) of the path's points; the first and
// last are zero. Shared by the 2D and 3D shakes.
std::vector<Vector3G> ShakePath(const ShakeSettings& settings, bool planar);

template <class V>
class ShakeDriver final : public TweenDriver {
public:
  ShakeDriver(std::function<V()> getter, std::function<void(V)> setter, V strength, ShakeSettings settings)
      : getter_(std::move(getter)), setter_(std::move(setter)), strength_(strength), settings_(settings) {}

  void Startup(bool /*from*/, bool /*relative*/) override {
    origin_ = getter_();
    if constexpr (kPlanar) {
      path_ = ShakePath(settings_, true);
    } else {
      path_ = ShakePath(settings_, false);
    }
  }

  void Apply(float fraction, int /*increments*/) override {
    const int segments = static_cast<int>(path_.size()) - 1;
    if (segments < 1 || fraction <= 0.0f || fraction >= 1.0f) {
      setter_(origin_);
      return;
    }
    const float x = fraction * static_cast<float>(segments);
    int i = static_cast<int>(x);
    if (i >= segments) i = segments - 1;
    const float u = x - static_cast<float>(i);
    const Vector3G o = path_[i] + (path_[i + 1] - path_[i]) * u;
    if constexpr (kPlanar) {
      setter_(V(origin_.x + o.x * strength_.x, origin_.y + o.y * strength_.y));
    } else {
      setter_(V(origin_.x + o.x * strength_.x, origin_.y + o.y * strength_.y, origin_.z + o.z * strength_.z));
    }
  }

private:
  static constexpr bool kPlanar = std::is_same_v<V, Vector2>;

  std::function<V()> getter_;
  std::function<void(V)> setter_;
  V strength_;
  ShakeSettings settings_;
  V origin_{};
  std::vector<Vector3G> path_;
};

}  // namespace engine

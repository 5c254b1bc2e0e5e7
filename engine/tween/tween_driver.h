#pragma once
// What a tween moves: reads the value once when the tween starts, then writes
// the eased value each update. Value kinds (float, Vector2, Vector3G, Color,
// QuaternionG) share one template over their arithmetic.

#include <functional>
#include <utility>

#include "engine/core/color.h"
#include "engine/core/vector2.h"
#include "math/quaterniong.h"
#include "math/vector3g.h"

namespace engine {

class TweenDriver {
public:
  virtual ~TweenDriver() = default;
  // Reads the current value; `from` swaps start and end, `relative` makes the
  // given end an offset from the current value.
  virtual void Startup(bool from, bool relative) = 0;
  // `fraction` is eased (it may leave [0, 1]); `increments` is the number of
  // whole changes to add on top (incremental loops).
  virtual void Apply(float fraction, int increments) = 0;
};

template <class T>
struct TweenValue;

template <>
struct TweenValue<float> {
  static constexpr bool kIncremental = true;
  static float Lerp(float a, float b, float t) { return t == 1.0f ? b : a + (b - a) * t; }
  static float Add(float a, float b) { return a + b; }
  static float Sub(float a, float b) { return a - b; }
  static float Scale(float a, float s) { return a * s; }
};

template <>
struct TweenValue<Vector2> {
  static constexpr bool kIncremental = true;
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return {TweenValue<float>::Lerp(a.x, b.x, t), TweenValue<float>::Lerp(a.y, b.y, t)};
  }
  static Vector2 Add(Vector2 a, Vector2 b) { return a + b; }
  static Vector2 Sub(Vector2 a, Vector2 b) { return a - b; }
  static Vector2 Scale(Vector2 a, float s) { return a * s; }
};

template <>
struct TweenValue<Vector3G> {
  static constexpr bool kIncremental = true;
  static Vector3G Lerp(const Vector3G& a, const Vector3G& b, float t) {
    return {TweenValue<float>::Lerp(a.x, b.x, t), TweenValue<float>::Lerp(a.y, b.y, t),
            TweenValue<float>::Lerp(a.z, b.z, t)};
  }
  static Vector3G Add(const Vector3G& a, const Vector3G& b) { return a + b; }
  static Vector3G Sub(const Vector3G& a, const Vector3G& b) { return a - b; }
  static Vector3G Scale(const Vector3G& a, float s) { return a * s; }
};

template <>
struct TweenValue<Color> {
  static constexpr bool kIncremental = true;
  static Color Lerp(const Color& a, const Color& b, float t) {
    using F = TweenValue<float>;
    return {F::Lerp(a.r, b.r, t), F::Lerp(a.g, b.g, t), F::Lerp(a.b, b.b, t), F::Lerp(a.a, b.a, t)};
  }
  static Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
  static Color Sub(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
  static Color Scale(const Color& a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
};

// Rotations take the short way round; a relative end turns further from the
// current rotation (in its own frame). Incremental loops play as restarts.
template <>
struct TweenValue<QuaternionG> {
  static constexpr bool kIncremental = false;
  static QuaternionG Lerp(const QuaternionG& a, const QuaternionG& b, float t) {
    if (t == 0.0f) return a;
    if (t == 1.0f) return b;
    return QuaternionG::Slerp(a, b, t).normalized();
  }
  static QuaternionG Add(const QuaternionG& a, const QuaternionG& b) { return (a * b).normalized(); }
};

template <class T>
class ValueDriver final : public TweenDriver {
public:
  ValueDriver(std::function<T()> getter, std::function<void(T)> setter, T end)
      : getter_(std::move(getter)), setter_(std::move(setter)), given_(end) {}

  void Startup(bool from, bool relative) override {
    const T current = getter_();
    const T target = relative ? TweenValue<T>::Add(current, given_) : given_;
    start_ = from ? target : current;
    end_ = from ? current : target;
  }

  void Apply(float fraction, int increments) override {
    T value = TweenValue<T>::Lerp(start_, end_, fraction);
    if constexpr (TweenValue<T>::kIncremental) {
      if (increments > 0) {
        value = TweenValue<T>::Add(
            value, TweenValue<T>::Scale(TweenValue<T>::Sub(end_, start_), static_cast<float>(increments)));
      }
    }
    setter_(value);
  }

private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T given_;
  T start_{};
  T end_{};
};

}  // namespace engine

#pragma once
// Tweens: the way game code makes tweens. Each call returns a handle whose
// fluent options finish the set-up; the tween plays from the next update of
// the current engine's TweenService (see tween_service.h).
//
//   Tweens::LocalMoveY(door->transform(), 2.0f, 0.5f).SetEase(Ease::OutQuad).OnComplete(open);
//   Tweens::Sequence()
//       .Append(Tweens::Scale(icon->transform(), 1.2f, 0.3f))
//       .Append(Tweens::Scale(icon->transform(), 1.0f, 0.3f))
//       .SetLoops(-1, LoopType::Restart)
//       .SetUpdate(true);
//
// Target-bound tweens: the tween belongs to `target` (any scene object or
// component). Kill(target) ends it, and once the target is destroyed it ends
// silently, without another getter, setter or callback call. Killing the
// tweens of a scene object also kills those of its components. Transform
// tweens belong to the transform's scene object. Widgets and materials build
// their fades and fills on the target-bound To:
//   Tweens::To(image, [image] { return image->fill(); }, [image](float f) { image->SetFill(f); }, 1.0f, 0.8f);
// (the getter and setter only run while `image` is alive).
//
// Rotations by Euler angles take the short way by default; RotateMode::
// FastBeyond360 turns through the angles as numbers, so (0, 720, 0) spins
// twice.

#include <functional>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/vector2.h"
#include "engine/tween/tween.h"
#include "math/quaterniong.h"
#include "math/vector3g.h"

namespace engine {

class Object;
class Transform;

enum class RotateMode { Fast, FastBeyond360 };

struct ShakeOptions {
  int vibrato = 10;           // points per second
  float randomness = 90.0f;   // degrees, 0..180
  bool fadeOut = true;
};

class Tweens {
public:
  // ---- a value through a getter and a setter ----
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
  static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration);
  static Tween To(std::function<Vector3G()> getter, std::function<void(Vector3G)> setter, Vector3G end,
                  float duration);
  static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
  static Tween To(std::function<QuaternionG()> getter, std::function<void(QuaternionG)> setter, QuaternionG end,
                  float duration);

  // ---- the same, belonging to a target ----
  static Tween To(Object* target, std::function<float()> getter, std::function<void(float)> setter, float end,
                  float duration);
  static Tween To(Object* target, std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                  Vector2 end, float duration);
  static Tween To(Object* target, std::function<Vector3G()> getter, std::function<void(Vector3G)> setter,
                  Vector3G end, float duration);
  static Tween To(Object* target, std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                  float duration);
  static Tween To(Object* target, std::function<QuaternionG()> getter, std::function<void(QuaternionG)> setter,
                  QuaternionG end, float duration);

  // ---- transforms ----
  static Tween Move(Transform& transform, Vector3G end, float duration);
  static Tween MoveX(Transform& transform, float end, float duration);
  static Tween MoveY(Transform& transform, float end, float duration);
  static Tween MoveZ(Transform& transform, float end, float duration);
  static Tween LocalMove(Transform& transform, Vector3G end, float duration);
  static Tween LocalMoveX(Transform& transform, float end, float duration);
  static Tween LocalMoveY(Transform& transform, float end, float duration);
  static Tween LocalMoveZ(Transform& transform, float end, float duration);
  // Euler degrees (world / local).
  static Tween Rotate(Transform& transform, Vector3G endEuler, float duration, RotateMode mode = RotateMode::Fast);
  static Tween LocalRotate(Transform& transform, Vector3G endEuler, float duration,
                           RotateMode mode = RotateMode::Fast);
  static Tween RotateQuaternion(Transform& transform, QuaternionG end, float duration);
  static Tween LocalRotateQuaternion(Transform& transform, QuaternionG end, float duration);
  // Local scale.
  static Tween Scale(Transform& transform, float end, float duration);
  static Tween Scale(Transform& transform, Vector3G end, float duration);
  static Tween ScaleX(Transform& transform, float end, float duration);
  static Tween ScaleY(Transform& transform, float end, float duration);
  static Tween ScaleZ(Transform& transform, float end, float duration);

  // ---- shakes (see shake_driver.h); the value ends where it started ----
  static Tween Shake(std::function<Vector2()> getter, std::function<void(Vector2)> setter, float duration,
                     Vector2 strength, ShakeOptions options = {});
  static Tween Shake(std::function<Vector2()> getter, std::function<void(Vector2)> setter, float duration,
                     float strength, ShakeOptions options = {});
  static Tween Shake(std::function<Vector3G()> getter, std::function<void(Vector3G)> setter, float duration,
                     Vector3G strength, ShakeOptions options = {});
  static Tween Shake(std::function<Vector3G()> getter, std::function<void(Vector3G)> setter, float duration,
                     float strength, ShakeOptions options = {});
  // Shakes the local position.
  static Tween ShakePosition(Transform& transform, float duration, Vector3G strength, ShakeOptions options = {});
  static Tween ShakePosition(Transform& transform, float duration, float strength, ShakeOptions options = {});

  // ---- timelines and timers ----
  static TweenSequence Sequence();
  // Calls `callback` after `seconds` (of game time, or real time).
  static Tween DelayedCall(float seconds, std::function<void()> callback, bool realTime = false);

  // ---- ending tweens (no OnComplete unless complete = true) ----
  // Every tween of the target; a sequence goes as a whole when anything in
  // it belongs to the target. Returns how many were ended.
  static int Kill(Object* target, bool complete = false);
  // Every tween with SetId(stringId); as with targets, a sequence goes as a
  // whole when anything in it has the id.
  static int Kill(std::string_view stringId, bool complete = false);
  static int KillAll(bool complete = false);
  static bool IsTweening(Object* target);
  static int ActiveCount();
};

}  // namespace engine

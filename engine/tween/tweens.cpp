/*
 * Turns each request for a tween into a node of the current engine's TweenService and returns a
 * handle holding the node's id. Value and transform tweens wrap a getter and a setter in a
 * ValueDriver, shakes in a ShakeDriver, and both pass through Make, which sets length and target.
 * Sequences and delayed calls are nodes without a driver. No value is moved here: the service does
 * that in its update. Without a service the makers return an empty handle, and the calls that kill
 * or query tweens return 0 or false.
 */
#include "engine/tween/tweens.h"

#include <cmath>
#include <memory>
#include <utility>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/shake_driver.h"
#include "engine/tween/tween_driver.h"
#include "engine/tween/tween_node.h"
#include "engine/tween/tween_service.h"

namespace engine {
namespace {

// Negative, NaN and infinite lengths all become 0, so a node's duration is always finite and not
// negative: 0.5 stays 0.5, while -1 gives 0.
double Seconds(float value) { return std::isfinite(value) && value > 0.0f ? value : 0.0; }

// `driver` may be null, which makes a node that only waits, as DelayedCall uses it. If there is no
// service, the driver is destroyed along with the getter and setter it holds.
Tween Make(Object* target, std::unique_ptr<TweenDriver> driver, float duration) {
  TweenService* service = TweenService::Current();
  if (service == nullptr) return {};
  TweenNode* node = service->Create();
  node->driver = std::move(driver);
  node->duration = Seconds(duration);
  if (target != nullptr) {
    node->target = target;
    // A Ref to a destroyed object tests false just like an empty one. This flag tells the two
    // apart, so that a tween made without a target is not ended as if its target were gone.
    node->hasTarget = true;
  }
  return Tween(node->id);
}

template <class T>
Tween MakeValue(Object* target, std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
  // Calling an empty std::function throws, so both are checked before a node exists rather than in
  // the middle of an update.
  if (!getter || !setter) {
    Log::Error("Tweens: a tween needs both a getter and a setter; ignored");
    return {};
  }
  return Make(target, std::make_unique<ValueDriver<T>>(std::move(getter), std::move(setter), end), duration);
}

// Transform tweens hold a handle to the scene object, never the transform:
// the object may be destroyed while the tween waits.
using ObjectRef = Ref<GameObject>;

// Both lambdas keep their own Ref and look the transform up again on each call, so no Transform
// reference outlives this function. The scene object also becomes the tween's target, which is how
// Kill(target) finds it and how the service notices its destruction.
template <class T, class Get, class Set>
Tween MakeTransform(Transform& transform, Get get, Set set, T end, float duration) {
  GameObject* owner = transform.gameObject();
  ObjectRef ref(owner);
  return MakeValue<T>(
      owner,
      [ref, get]() -> T {
        GameObject* go = ref.get();
        // The T{} only satisfies the return type when the object is gone; the setter below then
        // writes nothing.
        return go != nullptr ? get(go->transform()) : T{};
      },
      [ref, set](T value) {
        if (GameObject* go = ref.get()) set(go->transform(), value);
      },
      end, duration);
}

// One axis of a vector property.
template <class Get, class Set>
Tween MakeAxis(Transform& transform, Get get, Set set, int axis, float end, float duration) {
  return MakeTransform<float>(
      transform,
      [get, axis](Transform& t) {
        const Vector3G v = get(t);
        return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
      },
      [get, set, axis](Transform& t, float value) {
        // The vector is read afresh at each step and only one component is changed, so MoveX and
        // MoveY can run on one transform together. With a position of (1, 2, 3), axis 1 and value
        // 5, it writes (1, 5, 3).
        Vector3G v = get(t);
        (axis == 0 ? v.x : (axis == 1 ? v.y : v.z)) = value;
        set(t, v);
      },
      end, duration);
}

// These getter and setter pairs serve both the whole-vector tweens and MakeAxis. A getter must be
// paired with the setter of the same space, or the start value would be read in one space and
// written back in another.
const auto kPosition = [](Transform& t) { return t.position(); };
const auto kSetPosition = [](Transform& t, Vector3G v) { t.SetPosition(v); };
const auto kLocalPosition = [](Transform& t) { return t.localPosition(); };
const auto kSetLocalPosition = [](Transform& t, Vector3G v) { t.SetLocalPosition(v); };
const auto kLocalScale = [](Transform& t) { return t.localScale(); };
const auto kSetLocalScale = [](Transform& t, Vector3G v) { t.SetLocalScale(v); };

template <class V>
Tween MakeShake(std::function<V()> getter, std::function<void(V)> setter, float duration, V strength,
                const ShakeOptions& options) {
  if (!getter || !setter) {
    Log::Error("Tweens: a shake needs both a getter and a setter; ignored");
    return {};
  }
  ShakeSettings settings;
  // The driver gets the same cleaned length as the node, since Make passes `duration` through
  // Seconds too; the two must agree for the shake to finish with its node.
  settings.duration = static_cast<float>(Seconds(duration));
  settings.vibrato = options.vibrato;
  settings.randomness = options.randomness;
  settings.fadeOut = options.fadeOut;
  // From the engine's seed stream: a seeded run shakes the same way.
  settings.seed = Random::NewSeed();
  return Make(nullptr, std::make_unique<ShakeDriver<V>>(std::move(getter), std::move(setter), strength, settings),
              duration);
}

}  // namespace

// ---- values ----

Tween Tweens::To(std::function<float()> g, std::function<void(float)> s, float end, float duration) {
  // With no target, nothing ends this tween when an object captured by the getter or setter is
  // destroyed. The captures must stay valid until the tween ends, or the caller must bind it with
  // SetTarget.
  return MakeValue<float>(nullptr, std::move(g), std::move(s), end, duration);
}
Tween Tweens::To(std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 end, float duration) {
  return MakeValue<Vector2>(nullptr, std::move(g), std::move(s), end, duration);
}
Tween Tweens::To(std::function<Vector3G()> g, std::function<void(Vector3G)> s, Vector3G end, float duration) {
  return MakeValue<Vector3G>(nullptr, std::move(g), std::move(s), end, duration);
}
Tween Tweens::To(std::function<Color()> g, std::function<void(Color)> s, Color end, float duration) {
  return MakeValue<Color>(nullptr, std::move(g), std::move(s), end, duration);
}
Tween Tweens::To(std::function<QuaternionG()> g, std::function<void(QuaternionG)> s, QuaternionG end,
                 float duration) {
  return MakeValue<QuaternionG>(nullptr, std::move(g), std::move(s), end, duration);
}

Tween Tweens::To(Object* target, std::function<float()> g, std::function<void(float)> s, float end,
                 float duration) {
  // A null target is accepted and gives the same tween as the overloads without one.
  return MakeValue<float>(target, std::move(g), std::move(s), end, duration);
}
Tween Tweens::To(Object* target, std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 end,
                 float duration) {
  return MakeValue<Vector2>(target, std::move(g), std::move(s), end, duration);
}
Tween Tweens::To(Object* target, std::function<Vector3G()> g, std::function<void(Vector3G)> s, Vector3G end,
                 float duration) {
  return MakeValue<Vector3G>(target, std::move(g), std::move(s), end, duration);
}
Tween Tweens::To(Object* target, std::function<Color()> g, std::function<void(Color)> s, Color end,
                 float duration) {
  return MakeValue<Color>(target, std::move(g), std::move(s), end, duration);
}
Tween Tweens::To(Object* target, std::function<QuaternionG()> g, std::function<void(QuaternionG)> s,
                 QuaternionG end, float duration) {
  return MakeValue<QuaternionG>(target, std::move(g), std::move(s), end, duration);
}

// ---- transforms ----

Tween Tweens::Move(Transform& t, Vector3G end, float duration) {
  return MakeTransform<Vector3G>(t, kPosition, kSetPosition, end, duration);
}
Tween Tweens::MoveX(Transform& t, float end, float duration) {
  // The axis numbers are 0 for x, 1 for y and 2 for z, here and in the local move and scale
  // variants.
  return MakeAxis(t, kPosition, kSetPosition, 0, end, duration);
}
Tween Tweens::MoveY(Transform& t, float end, float duration) {
  return MakeAxis(t, kPosition, kSetPosition, 1, end, duration);
}
Tween Tweens::MoveZ(Transform& t, float end, float duration) {
  return MakeAxis(t, kPosition, kSetPosition, 2, end, duration);
}
Tween Tweens::LocalMove(Transform& t, Vector3G end, float duration) {
  return MakeTransform<Vector3G>(t, kLocalPosition, kSetLocalPosition, end, duration);
}
Tween Tweens::LocalMoveX(Transform& t, float end, float duration) {
  return MakeAxis(t, kLocalPosition, kSetLocalPosition, 0, end, duration);
}
Tween Tweens::LocalMoveY(Transform& t, float end, float duration) {
  return MakeAxis(t, kLocalPosition, kSetLocalPosition, 1, end, duration);
}
Tween Tweens::LocalMoveZ(Transform& t, float end, float duration) {
  return MakeAxis(t, kLocalPosition, kSetLocalPosition, 2, end, duration);
}

Tween Tweens::Rotate(Transform& t, Vector3G endEuler, float duration, RotateMode mode) {
  // Interpolates the three angles as plain numbers, starting from what eulerAngles() reports. From
  // 0 to (0, 270, 0) this turns 270 degrees forward, where the quaternion path below takes the 90
  // degrees backward.
  if (mode == RotateMode::FastBeyond360) {
    return MakeTransform<Vector3G>(
        t, [](Transform& x) { return x.eulerAngles(); }, [](Transform& x, Vector3G v) { x.SetEulerAngles(v); },
        endEuler, duration);
  }
  // The quaternion keeps only the final orientation, so whole turns are lost: (0, 720, 0) ends in
  // the same orientation as (0, 0, 0).
  return RotateQuaternion(t, QuaternionG::Euler(endEuler), duration);
}

Tween Tweens::LocalRotate(Transform& t, Vector3G endEuler, float duration, RotateMode mode) {
  // Same choice as in Rotate, but on the rotation relative to the parent, so the object still
  // follows a parent that turns meanwhile.
  if (mode == RotateMode::FastBeyond360) {
    return MakeTransform<Vector3G>(
        t, [](Transform& x) { return x.localEulerAngles(); },
        [](Transform& x, Vector3G v) { x.SetLocalEulerAngles(v); }, endEuler, duration);
  }
  return LocalRotateQuaternion(t, QuaternionG::Euler(endEuler), duration);
}

Tween Tweens::RotateQuaternion(Transform& t, QuaternionG end, float duration) {
  return MakeTransform<QuaternionG>(
      t, [](Transform& x) { return x.rotation(); }, [](Transform& x, QuaternionG q) { x.SetRotation(q); }, end,
      duration);
}

Tween Tweens::LocalRotateQuaternion(Transform& t, QuaternionG end, float duration) {
  return MakeTransform<QuaternionG>(
      t, [](Transform& x) { return x.localRotation(); }, [](Transform& x, QuaternionG q) { x.SetLocalRotation(q); },
      end, duration);
}

Tween Tweens::Scale(Transform& t, float end, float duration) {
  // One number sets the end of all three axes, but each starts from its own current scale: (1, 2,
  // 1) scaled to 1.5 ends at (1.5, 1.5, 1.5), losing its proportions.
  return Scale(t, Vector3G(end, end, end), duration);
}
Tween Tweens::Scale(Transform& t, Vector3G end, float duration) {
  return MakeTransform<Vector3G>(t, kLocalScale, kSetLocalScale, end, duration);
}
Tween Tweens::ScaleX(Transform& t, float end, float duration) {
  return MakeAxis(t, kLocalScale, kSetLocalScale, 0, end, duration);
}
Tween Tweens::ScaleY(Transform& t, float end, float duration) {
  return MakeAxis(t, kLocalScale, kSetLocalScale, 1, end, duration);
}
Tween Tweens::ScaleZ(Transform& t, float end, float duration) {
  return MakeAxis(t, kLocalScale, kSetLocalScale, 2, end, duration);
}

// ---- shakes ----

Tween Tweens::Shake(std::function<Vector2()> g, std::function<void(Vector2)> s, float duration, Vector2 strength,
                    ShakeOptions options) {
  return MakeShake<Vector2>(std::move(g), std::move(s), duration, strength, options);
}
Tween Tweens::Shake(std::function<Vector2()> g, std::function<void(Vector2)> s, float duration, float strength,
                    ShakeOptions options) {
  // A single strength applies equally to each axis: 0.5 becomes (0.5, 0.5).
  return MakeShake<Vector2>(std::move(g), std::move(s), duration, Vector2(strength, strength), options);
}
Tween Tweens::Shake(std::function<Vector3G()> g, std::function<void(Vector3G)> s, float duration,
                    Vector3G strength, ShakeOptions options) {
  return MakeShake<Vector3G>(std::move(g), std::move(s), duration, strength, options);
}
Tween Tweens::Shake(std::function<Vector3G()> g, std::function<void(Vector3G)> s, float duration, float strength,
                    ShakeOptions options) {
  return MakeShake<Vector3G>(std::move(g), std::move(s), duration, Vector3G(strength, strength, strength),
                             options);
}

Tween Tweens::ShakePosition(Transform& t, float duration, Vector3G strength, ShakeOptions options) {
  GameObject* owner = t.gameObject();
  ObjectRef ref(owner);
  // The explicit std::function types select the Vector3G overload of Shake. As in MakeTransform,
  // the lambdas check the Ref on each call and do nothing to an object that is gone.
  Tween tween = Shake(
      std::function<Vector3G()>([ref] { return ref ? ref->transform().localPosition() : Vector3G::zero; }),
      std::function<void(Vector3G)>([ref](Vector3G p) {
        if (ref) ref->transform().SetLocalPosition(p);
      }),
      duration, strength, options);
  // MakeShake creates its node without a target, so the owner is bound here; otherwise Kill(owner)
  // would miss the shake and it would run on after the owner's destruction. The handle may be
  // empty when no service exists, so SetTarget has to accept that.
  return tween.SetTarget(owner);
}

Tween Tweens::ShakePosition(Transform& t, float duration, float strength, ShakeOptions options) {
  return ShakePosition(t, duration, Vector3G(strength, strength, strength), options);
}

// ---- timelines and timers ----

TweenSequence Tweens::Sequence() {
  TweenService* service = TweenService::Current();
  if (service == nullptr) return {};
  TweenNode* node = service->Create();
  // A delayed call has no driver either; this flag is what tells the two kinds of node apart. The
  // node starts with no items and a length of 0.
  node->isSequence = true;
  return TweenSequence(node->id);
}

// The wait is the node's duration and the callback its OnComplete. Killing it with complete =
// false therefore drops the callback, and complete = true runs it early. A zero or invalid delay
// doesn't call back from here; the callback still waits for the service to move the node.
Tween Tweens::DelayedCall(float seconds, std::function<void()> callback, bool realTime) {
  return Make(nullptr, nullptr, seconds).OnComplete(std::move(callback)).SetUpdate(realTime);
}

// ---- ending ----

int Tweens::Kill(Object* target, bool complete) {
  TweenService* service = TweenService::Current();
  // With `complete`, a tween killed from its own callback is counted at once but completes only
  // after its current step returns.
  return service != nullptr ? service->Kill(target, complete) : 0;
}

int Tweens::Kill(std::string_view stringId, bool complete) {
  TweenService* service = TweenService::Current();
  return service != nullptr ? service->Kill(stringId, complete) : 0;
}

int Tweens::KillAll(bool complete) {
  TweenService* service = TweenService::Current();
  // Covers the tweens that exist at the time of the call; those created by completion callbacks
  // meanwhile keep running.
  return service != nullptr ? service->KillAll(complete) : 0;
}

bool Tweens::IsTweening(Object* target) {
  TweenService* service = TweenService::Current();
  return service != nullptr && service->IsTweening(target);
}

int Tweens::ActiveCount() {
  TweenService* service = TweenService::Current();
  // Paused tweens are counted, and a sequence counts as one however many tweens it holds.
  return service != nullptr ? service->ActiveCount() : 0;
}

}  // namespace engine

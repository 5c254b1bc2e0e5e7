#pragma once
// Handles to running tweens and sequences. A handle is a small id checked on
// every use: once its tween has completed or been killed (or the service is
// gone) every call on it does nothing and the queries read as inactive, so a
// handle kept in a component can never dangle.
//
// Options are fluent and return the handle:
//   Tweens::To(getter, setter, 1.0f, 0.5f).SetEase(Ease::OutQuad).SetDelay(0.2f).OnComplete(done);
// Set them right after creating the tween: start-up options (From,
// SetRelative) are read when the tween starts, and a sequence reads the
// delay, duration and loops of a tween when it is appended.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/tween/ease.h"

namespace engine {

class Object;

enum class LoopType {
  Restart,      // each loop starts again from the start value
  Yoyo,         // every other loop runs back (the ease mirrored)
  Incremental,  // each loop continues from where the last ended
};

struct TweenId {
  uint32_t index = 0;  // 0 is "none"
  uint32_t serial = 0;
  friend bool operator==(TweenId, TweenId) = default;
};

// The operations behind the handles (tween.cpp); they look the id up in the
// current engine's TweenService.
namespace tween_ops {
void SetEase(TweenId id, Ease ease);
void SetDelay(TweenId id, float seconds);
void SetLoops(TweenId id, int count, LoopType type);
void SetRelative(TweenId id, bool relative);
void SetFrom(TweenId id);
void SetRealTime(TweenId id, bool realTime);
void SetTimeScale(TweenId id, float scale);
void SetStringId(TweenId id, std::string stringId);
void SetTarget(TweenId id, Object* target);
enum class Callback { Start, Update, StepComplete, Complete };
void SetCallback(TweenId id, Callback which, std::function<void()> callback);
void Pause(TweenId id);
void Play(TweenId id);
void Restart(TweenId id);
void Complete(TweenId id);
void Kill(TweenId id, bool complete);
bool IsActive(TweenId id);
bool IsPlaying(TweenId id);
float Elapsed(TweenId id);
float Duration(TweenId id);
int CompletedLoops(TweenId id);
}  // namespace tween_ops

// The options and controls every handle has; Self is the handle type the
// fluent calls return.
template <class Self>
class TweenControls {
public:
  // Linear unless set.
  Self SetEase(Ease ease) { return Do(tween_ops::SetEase, ease); }
  // Seconds of waiting before the first loop; not repeated by loops.
  Self SetDelay(float seconds) { return Do(tween_ops::SetDelay, seconds); }
  // count -1 (or any negative) loops forever; 0 counts as 1.
  Self SetLoops(int count, LoopType type = LoopType::Restart) {
    tween_ops::SetLoops(id_, count, type);
    return self();
  }
  // The end value is an offset from the value at start-up.
  Self SetRelative(bool relative = true) { return Do(tween_ops::SetRelative, relative); }
  // Starts at the end value and runs back to the value it found.
  Self From() {
    tween_ops::SetFrom(id_);
    return self();
  }
  // Real time (unscaled, runs while the game is paused) or game time.
  Self SetUpdate(bool realTime) { return Do(tween_ops::SetRealTime, realTime); }
  Self SetRealTime(bool realTime = true) { return Do(tween_ops::SetRealTime, realTime); }
  // Multiplies this tween's time on top of the game's (or real) time.
  Self SetTimeScale(float scale) { return Do(tween_ops::SetTimeScale, scale); }
  // A name to kill by (Tweens::Kill(id)).
  Self SetId(std::string stringId) {
    tween_ops::SetStringId(id_, std::move(stringId));
    return self();
  }
  // The object the tween belongs to: Tweens::Kill(target) finds it, and it
  // ends silently when the object is destroyed.
  Self SetTarget(Object* target) { return Do(tween_ops::SetTarget, target); }

  // Once, when the delay is over.
  Self OnStart(std::function<void()> f) { return On(tween_ops::Callback::Start, std::move(f)); }
  // After every update that moved the value.
  Self OnUpdate(std::function<void()> f) { return On(tween_ops::Callback::Update, std::move(f)); }
  // At the end of each loop.
  Self OnStepComplete(std::function<void()> f) { return On(tween_ops::Callback::StepComplete, std::move(f)); }
  // Once, when the last loop ends. Never for an infinite loop, never on a
  // kill unless Kill(true) / Complete().
  Self OnComplete(std::function<void()> f) { return On(tween_ops::Callback::Complete, std::move(f)); }

  Self Pause() {
    tween_ops::Pause(id_);
    return self();
  }
  Self Play() {
    tween_ops::Play(id_);
    return self();
  }
  // Back to the start (its delay included), showing the start values.
  void Restart() { tween_ops::Restart(id_); }
  // Jumps to the end, runs the remaining callbacks and ends. An infinite loop
  // stops at the end of its current loop without OnComplete.
  void Complete() { tween_ops::Complete(id_); }
  // Ends at once, without OnComplete; with complete = true it completes first.
  void Kill(bool complete = false) { tween_ops::Kill(id_, complete); }

  bool IsActive() const { return tween_ops::IsActive(id_); }
  // Active and not paused (waiting out its delay counts as playing).
  bool IsPlaying() const { return tween_ops::IsPlaying(id_); }
  // Seconds played after the delay, all loops together.
  float Elapsed() const { return tween_ops::Elapsed(id_); }
  // One loop, in seconds (a sequence: its whole timeline).
  float Duration() const { return tween_ops::Duration(id_); }
  int CompletedLoops() const { return tween_ops::CompletedLoops(id_); }

  TweenId id() const { return id_; }
  friend bool operator==(const TweenControls& a, const TweenControls& b) { return a.id_ == b.id_; }

protected:
  TweenControls() = default;
  explicit TweenControls(TweenId id) : id_(id) {}

  TweenId id_;

private:
  Self self() const { return Self(id_); }
  template <class F, class A>
  Self Do(F f, A a) {
    f(id_, std::move(a));
    return self();
  }
  Self On(tween_ops::Callback which, std::function<void()> f) {
    tween_ops::SetCallback(id_, which, std::move(f));
    return self();
  }
};

// A tween of one value (or a delayed call). Default-constructed: inert.
class Tween : public TweenControls<Tween> {
public:
  Tween() = default;
  explicit Tween(TweenId id) : TweenControls(id) {}
};

// A timeline of tweens, intervals and callbacks. Build it right after
// creating it: once it has started, or once it sits inside another sequence,
// it takes no more entries. Tweens placed in it are driven by it alone (their
// own real-time flag, time scale and pausing no longer apply) and must not
// have been playing on their own yet; an infinite loop inside a sequence
// plays once. A sequence's time runs linearly (SetEase does not apply to it);
// in a yoyo loop its callbacks run again as the timeline passes them going
// back.
class TweenSequence : public TweenControls<TweenSequence> {
public:
  TweenSequence() = default;
  explicit TweenSequence(TweenId id) : TweenControls(id) {}
  operator Tween() const { return Tween(id_); }

  // After everything so far (its own delay counts: it starts after it).
  TweenSequence Append(Tween tween);
  // Alongside the entry placed last (same start).
  TweenSequence Join(Tween tween);
  // At `seconds` from the start of the sequence.
  TweenSequence Insert(float seconds, Tween tween);
  // Before everything, which moves along by its length.
  TweenSequence Prepend(Tween tween);
  TweenSequence AppendInterval(float seconds);
  TweenSequence PrependInterval(float seconds);
  TweenSequence AppendCallback(std::function<void()> callback);
  TweenSequence InsertCallback(float seconds, std::function<void()> callback);
};

}  // namespace engine

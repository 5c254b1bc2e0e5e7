/*
 * Carries out the calls made on tween handles. Each operation resolves its id to a node through
 * the current engine's service and writes options or flags on it, or passes restart, complete and
 * kill on to the service. The sequence builders check both nodes first, then keep a list of
 * entries sorted by start time, along with the total duration and the start of the last entry,
 * which later Append and Join calls build on.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/tween/tween_node.h"
#include "engine/tween/tween_service.h"

namespace engine {
namespace {

TweenService* Service() {
  Engine* engine = Engine::CurrentOrNull();
  return engine != nullptr ? engine->GetService<TweenService>() : nullptr;
}

// The live node behind a handle, or null.
TweenNode* Live(TweenId id) {
  if (id.index == 0) return nullptr;
  TweenService* service = Service();
  if (service == nullptr) return nullptr;
  TweenNode* node = service->Find(id);
  // A node can be marked killed while the service still finds it; filtering here makes its handle
  // inert at once.
  return node != nullptr && !node->killed ? node : nullptr;
}

// Negative, infinite and NaN times all become 0, so they cannot upset the timeline arithmetic.
double Seconds(float value) { return std::isfinite(value) && value > 0.0f ? value : 0.0; }

}  // namespace

namespace tween_ops {

void SetEase(TweenId id, Ease ease) {
  if (TweenNode* n = Live(id)) n->ease = ease;
}

void SetDelay(TweenId id, float seconds) {
  if (TweenNode* n = Live(id)) n->delay = Seconds(seconds);
}

void SetLoops(TweenId id, int count, LoopType type) {
  if (TweenNode* n = Live(id)) {
    // Every negative count is stored as -1, and 0 is raised to 1.
    n->loops = count < 0 ? -1 : std::max(1, count);
    n->loopType = type;
  }
}

void SetRelative(TweenId id, bool relative) {
  if (TweenNode* n = Live(id)) n->relative = relative;
}

void SetFrom(TweenId id) {
  if (TweenNode* n = Live(id)) n->from = true;
}

void SetRealTime(TweenId id, bool realTime) {
  if (TweenNode* n = Live(id)) n->realTime = realTime;
}

void SetTimeScale(TweenId id, float scale) {
  TweenNode* n = Live(id);
  if (n == nullptr) return;
  // A bad scale leaves the previous one in force, unlike a bad delay, which becomes 0.
  if (!std::isfinite(scale) || scale < 0.0f) {
    Log::Warning("Tweens: a time scale must be a finite value of 0 or more; ignored");
    return;
  }
  n->timeScale = scale;
}

void SetStringId(TweenId id, std::string stringId) {
  if (TweenNode* n = Live(id)) n->stringId = std::move(stringId);
}

void SetTarget(TweenId id, Object* target) {
  if (TweenNode* n = Live(id)) {
    n->target = target;
    // Kept beside the reference so that "no target given" stays distinct from a target that has
    // since been destroyed.
    n->hasTarget = target != nullptr;
  }
}

void SetCallback(TweenId id, Callback which, std::function<void()> callback) {
  TweenNode* n = Live(id);
  if (n == nullptr) return;
  switch (which) {
    case Callback::Start: n->onStart = std::move(callback); break;
    case Callback::Update: n->onUpdate = std::move(callback); break;
    case Callback::StepComplete: n->onStepComplete = std::move(callback); break;
    case Callback::Complete: n->onComplete = std::move(callback); break;
  }
}

void Pause(TweenId id) {
  if (TweenNode* n = Live(id)) n->paused = true;
}

void Play(TweenId id) {
  if (TweenNode* n = Live(id)) n->paused = false;
}

void Restart(TweenId id) {
  if (TweenNode* n = Live(id)) n->service.RestartNode(n);
}

void Complete(TweenId id) {
  if (TweenNode* n = Live(id)) n->service.CompleteNode(n);
}

void Kill(TweenId id, bool complete) {
  if (TweenNode* n = Live(id)) n->service.KillNode(n, complete);
}

bool IsActive(TweenId id) { return Live(id) != nullptr; }

bool IsPlaying(TweenId id) {
  TweenNode* n = Live(id);
  // The root's flag decides, because a tween inside a sequence advances only when the sequence
  // drives it.
  return n != nullptr && !n->Root()->paused;
}

float Elapsed(TweenId id) {
  TweenNode* n = Live(id);
  if (n == nullptr) return 0.0f;
  // With delay 1, duration 2 and 3 loops, position 8 gives 7 here, which the cap below cuts to 6;
  // during the delay the result is 0.
  double played = std::max(0.0, n->pos - n->delay);
  if (n->finite()) played = std::min(played, n->duration * n->loops);
  return static_cast<float>(played);
}

float Duration(TweenId id) {
  TweenNode* n = Live(id);
  return n != nullptr ? static_cast<float>(n->duration) : 0.0f;
}

int CompletedLoops(TweenId id) {
  TweenNode* n = Live(id);
  if (n == nullptr) return 0;
  // The loop index stops at loops - 1 in the last loop, so a finished tween of 3 loops would
  // otherwise report 2.
  return n->completeNotified ? n->loops : n->loop;
}

}  // namespace tween_ops

// ---- sequences ----

namespace {

// The sequence behind a handle while it still takes entries.
TweenNode* Editable(TweenId id) {
  TweenNode* s = Live(id);
  if (s == nullptr) return nullptr;
  if (!s->isSequence) {
    Log::Warning("Tweens: only a sequence takes entries");
    return nullptr;
  }
  // The position is tested as well because a sequence waiting out its delay has moved without
  // having started. A nested one is refused since its parent recorded its span when placing it.
  if (s->parent != nullptr || s->started || s->pos > 0.0) {
    Log::Warning("Tweens: a sequence takes entries only before it plays and while on its own");
    return nullptr;
  }
  return s;
}

// The tween behind a handle if it may go into `sequence`.
TweenNode* Placeable(TweenNode* sequence, TweenId id) {
  TweenNode* c = Live(id);
  if (c == nullptr) return nullptr;  // inert or over: nothing to place
  // Comparing with the sequence itself is enough to prevent cycles: Editable has already ensured
  // that the sequence has no parent.
  if (c == sequence || c->parent != nullptr || c->started || c->pos > 0.0) {
    Log::Warning("Tweens: a tween goes into one sequence, before it has played");
    return nullptr;
  }
  if (!c->finite()) {
    Log::Warning("Tweens: an endless loop inside a sequence plays once");
    // Must happen before the caller reads Span(), which needs a finite loop count.
    c->loops = 1;
  }
  return c;
}

void AddItem(TweenNode* s, TweenNode::Item item) {
  // upper_bound puts an entry behind those with the same start, so insertion order decides which
  // is rendered last when playing forwards.
  auto at = std::upper_bound(s->items.begin(), s->items.end(), item.at,
                             [](double t, const TweenNode::Item& i) { return t < i.at; });
  // An entry at 1 with span 2 stretches a duration of 2 to 3; one that ends earlier leaves it
  // alone.
  s->duration = std::max(s->duration, item.at + item.span);
  s->lastPlacedAt = item.at;
  s->items.insert(at, std::move(item));
}

void Place(TweenId sequence, TweenId tween, double at) {
  TweenNode* s = Editable(sequence);
  if (s == nullptr) return;
  TweenNode* c = Placeable(s, tween);
  if (c == nullptr) return;
  c->parent = s;
  // The span is copied now, so later changes to the child's delay or loops do not move the entries
  // around it.
  AddItem(s, TweenNode::Item{at, c->Span(), c->id, {}});
}

// Leaves lastPlacedAt alone; both callers set it to 0 afterwards.
void ShiftAll(TweenNode* s, double by) {
  for (TweenNode::Item& item : s->items) item.at += by;
  s->duration += by;
}

}  // namespace

TweenSequence TweenSequence::Append(Tween tween) {
  // Live is used only to read the duration; Place makes the full check, so a refusal is logged
  // once.
  if (TweenNode* s = Live(id_)) Place(id_, tween.id(), s->duration);
  return *this;
}

TweenSequence TweenSequence::Join(Tween tween) {
  if (TweenNode* s = Live(id_)) Place(id_, tween.id(), s->lastPlacedAt);
  return *this;
}

TweenSequence TweenSequence::Insert(float seconds, Tween tween) {
  // A time beyond the current end is allowed and leaves a gap before the entry.
  Place(id_, tween.id(), Seconds(seconds));
  return *this;
}

TweenSequence TweenSequence::Prepend(Tween tween) {
  TweenNode* s = Editable(id_);
  if (s == nullptr) return *this;
  TweenNode* c = Placeable(s, tween.id());
  if (c == nullptr) return *this;
  c->parent = s;
  const double span = c->Span();
  // Shift before inserting, or the new entry would move too. Inserting at the front, not through
  // AddItem, keeps it first even when its span is 0 and others also start at 0.
  ShiftAll(s, span);
  s->items.insert(s->items.begin(), TweenNode::Item{0.0, span, c->id, {}});
  s->lastPlacedAt = 0.0;
  return *this;
}

TweenSequence TweenSequence::AppendInterval(float seconds) {
  if (TweenNode* s = Editable(id_)) {
    // An interval has no entry, only its length. After adding 1 s to a 2 s sequence, Join places
    // at 2 and Append at 3.
    s->lastPlacedAt = s->duration;
    s->duration += Seconds(seconds);
  }
  return *this;
}

TweenSequence TweenSequence::PrependInterval(float seconds) {
  if (TweenNode* s = Editable(id_)) {
    ShiftAll(s, Seconds(seconds));
    // A Join that follows starts together with the new interval.
    s->lastPlacedAt = 0.0;
  }
  return *this;
}

TweenSequence TweenSequence::AppendCallback(std::function<void()> callback) {
  // The empty id marks the entry as a callback for RenderSequence. With span 0 it adds no length
  // here.
  if (TweenNode* s = Editable(id_)) AddItem(s, TweenNode::Item{s->duration, 0.0, TweenId{}, std::move(callback)});
  return *this;
}

TweenSequence TweenSequence::InsertCallback(float seconds, std::function<void()> callback) {
  // Unlike an appended callback, this one can lengthen the sequence if its time lies past the end.
  if (TweenNode* s = Editable(id_)) AddItem(s, TweenNode::Item{Seconds(seconds), 0.0, TweenId{}, std::move(callback)});
  return *this;
}

}  // namespace engine

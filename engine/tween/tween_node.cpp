#include "engine/tween/tween_node.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween_service.h"

namespace engine {
namespace {

// A frame that crosses more loop ends than this (a tiny loop after a long
// hitch) skips the rest instead of replaying each one.
constexpr int kMaxLoopsPerMove = 1000;

struct BusyScope {
  explicit BusyScope(TweenNode& n) : node(n) { ++node.busy; }
  ~BusyScope() { --node.busy; }
  TweenNode& node;
};

bool Matches(const Ref<Object>& target, const Object* object) {
  Object* t = target.get();
  if (t == nullptr || object == nullptr) return false;
  if (t == object) return true;
  // A scene object's tweens include those of its components.
  if (const auto* go = dynamic_cast<const GameObject*>(object)) {
    if (const auto* c = dynamic_cast<const Component*>(t)) return c->gameObject() == go;
  }
  return false;
}

}  // namespace

bool TweenNode::Animates(const Object* object) const {
  if (killed) return false;
  if (hasTarget && Matches(target, object)) return true;
  for (const Item& item : items) {
    if (item.child.index == 0) continue;
    const TweenNode* c = service.Find(item.child);
    if (c != nullptr && c->Animates(object)) return true;
  }
  return false;
}

bool TweenNode::HasStringId(std::string_view name) const {
  if (killed) return false;
  if (stringId == name) return true;
  for (const Item& item : items) {
    if (item.child.index == 0) continue;
    const TweenNode* c = service.Find(item.child);
    if (c != nullptr && c->HasStringId(name)) return true;
  }
  return false;
}

bool TweenNode::Fire(std::function<void()>& slot) {
  if (killed) return false;
  if (TargetGone()) {
    Root()->KillTree();
    return false;
  }
  if (!slot) return true;
  // Run a moved-out copy: the callback may set a new callback in its own
  // slot, which must not destroy the one that is running.
  std::function<void()> call = std::move(slot);
  slot = nullptr;
  call();
  if (!slot) slot = std::move(call);
  return !killed;
}

void TweenNode::ShowStart() {
  if (isSequence) {
    // A sequence that has not played this loop yet already shows its start.
    if (!fresh) RenderSequence(0.0);
    return;
  }
  if (!started || !driver) return;
  if (TargetGone()) {
    Root()->KillTree();
    return;
  }
  driver->Apply(0.0f, 0);
}

void TweenNode::Goto(double position) {
  if (killed) return;
  if (TargetGone()) {
    Root()->KillTree();
    return;
  }
  if (!(position > 0.0)) position = 0.0;
  if (startNotified && position == pos) return;
  BusyScope scope(*this);
  const double previous = pos;
  pos = position;

  if (position < delay) {
    // Only a sequence running backwards (or a rewind) comes back here.
    if (started) {
      loop = 0;
      completeNotified = false;
      ShowStart();
    }
    return;
  }
  if (!started) {
    started = true;
    if (driver) driver->Startup(from, relative);
    if (killed) return;
  }
  if (!startNotified) {
    startNotified = true;
    if (!Fire(onStart)) return;
  }

  if (duration <= 0.0 && !finite()) {
    // An endless loop of nothing: one loop per move, never complete.
    RenderLoop(loop, 0.0);
    if (killed || !Fire(onUpdate) || !Fire(onStepComplete)) return;
    ++loop;
    if (loop == INT_MAX) loop = 0;
    BeginLoop();
    return;
  }

  const double t = position - delay;
  int targetLoop = 0;
  double local = 0.0;
  bool complete = false;
  if (finite() && (duration <= 0.0 || t >= duration * loops)) {
    targetLoop = loops - 1;
    local = duration;
    complete = true;
  } else {
    const double whole = std::floor(t / duration);
    targetLoop = whole >= static_cast<double>(INT_MAX - 1) ? INT_MAX - 1 : static_cast<int>(whole);
    local = std::clamp(t - targetLoop * duration, 0.0, duration);
  }

  if (position >= previous) {
    int crossed = 0;
    while (loop < targetLoop) {
      if (++crossed > kMaxLoopsPerMove) {
        loop = targetLoop;
        BeginLoop();
        break;
      }
      RenderLoop(loop, duration);
      if (killed || !Fire(onStepComplete)) return;
      ++loop;
      BeginLoop();
      if (killed) return;
    }
    RenderLoop(loop, local);
    if (killed || !Fire(onUpdate)) return;
    if (complete && !completeNotified) {
      completeNotified = true;
      if (!Fire(onStepComplete) || !Fire(onComplete)) return;
      if (parent == nullptr) KillTree();
    }
  } else {
    loop = targetLoop;
    if (!complete) completeNotified = false;
    RenderLoop(loop, local);
    if (killed) return;
    Fire(onUpdate);
  }
}

void TweenNode::RenderLoop(int loopIndex, double local) {
  const bool backwards = loopType == LoopType::Yoyo && loopIndex % 2 == 1;
  const double leg = backwards ? duration - local : local;
  if (isSequence) {
    RenderSequence(leg);
    return;
  }
  if (!driver) return;
  if (TargetGone()) {
    Root()->KillTree();
    return;
  }
  const float fraction = EaseFraction(ease, static_cast<float>(leg), static_cast<float>(duration));
  driver->Apply(fraction, loopType == LoopType::Incremental ? loopIndex : 0);
}

void TweenNode::RenderSequence(double time) {
  const double was = seqTime;
  const bool first = fresh;
  fresh = false;
  seqTime = time;
  if (time >= was || first) {
    // Forwards, in timeline order: of two entries on one value the later wins.
    for (Item& item : items) {
      if (item.at > time) break;
      if (item.child.index == 0) {
        if ((first || was < item.at) && !Fire(item.callback)) return;
        continue;
      }
      if (!first && was > item.at + item.span) continue;
      TweenNode* c = service.Find(item.child);
      if (c == nullptr || c->killed) continue;
      c->Goto(std::min(time - item.at, item.span));
      if (killed) return;
    }
  } else {
    // Backwards, in reverse order, so the earlier entry's values win.
    for (size_t i = items.size(); i-- > 0;) {
      Item& item = items[i];
      if (item.at > was) continue;
      if (item.child.index == 0) {
        if (time <= item.at && item.at < was && !Fire(item.callback)) return;
        continue;
      }
      if (item.at + item.span < time) continue;
      TweenNode* c = service.Find(item.child);
      if (c == nullptr || c->killed) continue;
      c->Goto(std::max(0.0, time - item.at));
      if (killed) return;
    }
  }
}

void TweenNode::BeginLoop() {
  // A yoyo leg runs on from where the last one turned; the others restart.
  if (!isSequence || loopType == LoopType::Yoyo) return;
  RewindItems();
}

void TweenNode::RewindItems() {
  for (size_t i = items.size(); i-- > 0;) {
    if (items[i].child.index == 0) continue;
    TweenNode* c = service.Find(items[i].child);
    if (c != nullptr && !c->killed) c->Rewind();
    if (killed) return;
  }
  seqTime = 0.0;
  fresh = true;
}

void TweenNode::Rewind() {
  if (isSequence) {
    RewindItems();
  } else {
    ShowStart();
  }
  pos = 0.0;
  loop = 0;
  startNotified = false;
  completeNotified = false;
}

void TweenNode::CompleteNow() {
  if (killed) return;
  if (finite()) {
    Goto(Span());
  } else {
    if (!startNotified) Goto(delay);
    if (killed) return;
    BusyScope scope(*this);
    RenderLoop(loop, duration);
  }
  KillTree();
}

void TweenNode::KillTree() {
  killed = true;
  pending = Pending::None;
  for (const Item& item : items) {
    if (item.child.index == 0) continue;
    if (TweenNode* c = service.Find(item.child)) c->KillTree();
  }
}

}  // namespace engine

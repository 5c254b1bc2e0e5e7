/*
 * Owns the tween nodes and moves the top-level ones forward each frame. A node lives in a slot and
 * is addressed by slot index plus serial, while order_ lists the used slots in creation order,
 * nodes inside sequences included, so the loops here skip those with a parent. OnUpdate steps each
 * node and then carries out a completion or restart its callbacks asked for. Killing only marks
 * nodes; Sweep, run after the outermost update, frees them and makes their slots reusable.
 */
#include "engine/tween/tween_service.h"

#include <utility>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/tween/tween_node.h"

namespace engine {
namespace {

// Serials are unique across every service of the process, so a handle from
// one engine never finds a tween of another.
uint32_t NextSerial() {
  // Serial 0 is never handed out: when the counter wraps from 4294967295 to 0, it steps on to 1.
  static uint32_t serial = 0;
  if (++serial == 0) ++serial;
  return serial;
}

}  // namespace

// Slot 0 stays empty for good, so Find can treat index 0 as no tween.
TweenService::TweenService() { slots_.emplace_back(); }

// Defined here because destroying the slots needs the complete TweenNode type, which the header
// only declares.
TweenService::~TweenService() = default;

TweenService& TweenService::Install(Engine& engine) {
  if (TweenService* existing = engine.GetService<TweenService>()) return *existing;
  auto service = std::make_unique<TweenService>();
  TweenService* raw = service.get();
  engine.AddService(std::move(service));
  return *raw;
}

TweenService* TweenService::Current() {
  static const Engine* warned = nullptr;
  static bool warnedNoEngine = false;
  Engine* engine = Engine::CurrentOrNull();
  if (engine == nullptr) {
    if (!warnedNoEngine) Log::Error("Tweens: no engine is running; tweens are ignored");
    warnedNoEngine = true;
    return nullptr;
  }
  if (TweenService* service = engine->GetService<TweenService>()) return service;
  // Only the last engine reported is remembered, so a different engine gets its own message.
  if (warned != engine) {
    warned = engine;
    Log::Error("Tweens: the engine has no TweenService (TweenService::Install adds one); tweens are ignored");
  }
  return nullptr;
}

void TweenService::OnUpdate() {
  const double scaled = Time::deltaTime();
  const double real = Time::unscaledDeltaTime();
  ++updating_;
  // Tweens made by callbacks during this pass land past `count`: they first
  // move next frame.
  const size_t count = order_.size();
  // Indexing is needed because callbacks may append to order_ and slots_ and reallocate both; the
  // nodes themselves stay put on the heap.
  for (size_t i = 0; i < count; ++i) {
    TweenNode* node = slots_[order_[i]].get();
    if (node == nullptr || node->killed || node->parent != nullptr || node->paused) continue;
    if (node->TargetGone()) {
      node->KillTree();
      continue;
    }
    const double step = (node->realTime ? real : scaled) * node->timeScale;
    // Written as a negated test so that a NaN step is skipped along with zero and negative ones.
    if (!(step > 0.0)) continue;
    node->Goto(node->pos + step);
    RunPending(node);
  }
  --updating_;
  // A nested update must not sweep: the outer pass still uses its node pointer and its old count
  // of order_.
  if (updating_ == 0) Sweep();
}

int TweenService::ActiveCount() const {
  int n = 0;
  for (uint32_t index : order_) {
    const TweenNode* node = slots_[index].get();
    if (node != nullptr && !node->killed && node->parent == nullptr) ++n;
  }
  return n;
}

bool TweenService::IsTweening(const Object* target) const {
  if (target == nullptr) return false;
  for (uint32_t index : order_) {
    const TweenNode* node = slots_[index].get();
    if (node != nullptr && node->parent == nullptr && node->Animates(target)) return true;
  }
  return false;
}

template <class Match>
int TweenService::KillWhere(Match match, bool complete) {
  // Completing runs callbacks, which may make or kill tweens: pick the
  // victims first.
  std::vector<TweenId> victims;
  for (uint32_t index : order_) {
    TweenNode* node = slots_[index].get();
    if (node != nullptr && !node->killed && node->parent == nullptr && match(*node)) victims.push_back(node->id);
  }
  int n = 0;
  for (TweenId id : victims) {
    TweenNode* node = Find(id);
    // A victim may have been ended by an earlier victim's callback; it is then neither killed
    // again nor counted.
    if (node == nullptr || node->killed) continue;
    KillNode(node, complete);
    ++n;
  }
  return n;
}

int TweenService::Kill(const Object* target, bool complete) {
  if (target == nullptr) return 0;
  return KillWhere([target](const TweenNode& node) { return node.Animates(target); }, complete);
}

int TweenService::Kill(std::string_view stringId, bool complete) {
  if (stringId.empty()) return 0;
  return KillWhere([stringId](const TweenNode& node) { return node.HasStringId(stringId); }, complete);
}

int TweenService::KillAll(bool complete) {
  return KillWhere([](const TweenNode&) { return true; }, complete);
}

TweenNode* TweenService::Create() {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  // A reused slot gets a new serial, so a handle to slot 3 with serial 7 won't find the node later
  // made there with serial 12.
  slots_[index] = std::make_unique<TweenNode>(*this, TweenId{index, NextSerial()});
  order_.push_back(index);
  return slots_[index].get();
}

// Killed nodes are still found until the next sweep, so callers check `killed` themselves.
TweenNode* TweenService::Find(TweenId id) const {
  if (id.index == 0 || id.index >= slots_.size()) return nullptr;
  TweenNode* node = slots_[id.index].get();
  return node != nullptr && node->id.serial == id.serial ? node : nullptr;
}

void TweenService::CompleteNode(TweenNode* node) {
  if (node == nullptr || node->killed) return;
  if (node->parent != nullptr) {
    Log::Warning("Tweens: a tween inside a sequence is driven by its sequence; Complete ignored");
    return;
  }
  if (node->busy > 0) {
    node->pending = TweenNode::Pending::Complete;  // once its own update returns
    return;
  }
  node->CompleteNow();
  RunPending(node);
}

void TweenService::RestartNode(TweenNode* node) {
  if (node == nullptr || node->killed) return;
  if (node->parent != nullptr) {
    Log::Warning("Tweens: a tween inside a sequence is driven by its sequence; Restart ignored");
    return;
  }
  node->paused = false;
  if (node->busy > 0) {
    node->pending = TweenNode::Pending::Restart;
    return;
  }
  node->Rewind();
}

void TweenService::KillNode(TweenNode* node, bool complete) {
  if (node == nullptr || node->killed) return;
  // For a node inside a sequence `complete` has no effect: it is ended without callbacks.
  if (complete && node->parent == nullptr) {
    CompleteNode(node);
    return;
  }
  node->KillTree();
}

// The request is cleared before it runs, and the loop looks again, because callbacks run by
// CompleteNow may leave a new one. There is one field, so the last request wins.
void TweenService::RunPending(TweenNode* node) {
  while (!node->killed && node->busy == 0 && node->pending != TweenNode::Pending::None) {
    const TweenNode::Pending op = node->pending;
    node->pending = TweenNode::Pending::None;
    if (op == TweenNode::Pending::Complete) {
      node->CompleteNow();
    } else {
      node->Rewind();
    }
  }
}

// Compacts order_ in place, keeping its order: {1, 2, 3} with 2 killed becomes {1, 3}, and slot 2
// goes to freeSlots_. The write position never passes the read position.
void TweenService::Sweep() {
  size_t kept = 0;
  for (uint32_t index : order_) {
    if (slots_[index] != nullptr && slots_[index]->killed) {
      slots_[index].reset();
      freeSlots_.push_back(index);
    } else {
      order_[kept++] = index;
    }
  }
  order_.resize(kept);
}

}  // namespace engine

/*
 * Folds every source of an action into one value and its press edges, once per Update. SetVirtual,
 * Inject, Hold and the releases only record what a source wants; the readers return what the last
 * Update stored, so a write shows up after the next one. The binding table decides which actions
 * exist: Rebuild derives actions_ and the name index from it, and has to run after each change to
 * the table.
 */
#include "engine/input/action_map.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/base/log.h"
#include "engine/input/input_axes.h"
#include "engine/input/input_state.h"

namespace engine {

ActionMap::ActionMap() { SetBindings(DefaultBindings()); }

void ActionMap::SetBindings(BindingTable table) {
  table_ = std::move(table);
  // Names given to Define are put back before the rebuild; without this, an action missing from
  // the new table would lose its live state.
  for (const std::string& name : defined_) {
    if (table_.Find(name) == nullptr) table_.Add(name);
  }
  Rebuild();
}

void ActionMap::Define(std::string_view name) {
  if (std::find(defined_.begin(), defined_.end(), name) == defined_.end()) defined_.emplace_back(name);
  if (table_.Find(name) == nullptr) {
    table_.Add(std::string(name));
    Rebuild();
  }
}

// Matches old actions to the new table by name and moves them over whole, so value and pressed
// survive too and a button held across the swap gives no second WentDown. Pointers from Find do
// not outlive this call.
void ActionMap::Rebuild() {
  std::vector<Action> old;
  old.swap(actions_);
  index_.clear();
  for (const auto& [name, binding] : table_.actions) {
    Action a;
    for (Action& o : old) {
      if (o.name == name) {
        a = std::move(o);  // keeps what on-screen controls and holds set
        break;
      }
    }
    a.name = name;
    a.binding = binding;
    // The size before the push is the position the action is about to take.
    index_.emplace(name, actions_.size());
    actions_.push_back(std::move(a));
  }
}

ActionMap::Action* ActionMap::Find(std::string_view name) {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : &actions_[it->second];
}

const ActionMap::Action* ActionMap::Find(std::string_view name) const {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : &actions_[it->second];
}

// Use serves the writers and Read the readers, but both share warned_, so a name reported by one
// stays silent in the other.
ActionMap::Action* ActionMap::Use(std::string_view name, const char* what) {
  Action* a = Find(name);
  if (a == nullptr && std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
    warned_.emplace_back(name);
    Log::Warning("Input: " + std::string(what) + " of an unknown action '" + std::string(name) +
                 "' ignored (define it in the bindings)");
  }
  return a;
}

const ActionMap::Action* ActionMap::Read(std::string_view name) const {
  const Action* a = Find(name);
  if (a == nullptr && std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
    warned_.emplace_back(name);
    Log::Warning("Input: no action named '" + std::string(name) + "'; it reads 0");
  }
  return a;
}

float ActionMap::Value(std::string_view action) const {
  const Action* a = Read(action);
  return a != nullptr ? a->value : 0.0f;
}

bool ActionMap::IsPressed(std::string_view action) const {
  const Action* a = Read(action);
  return a != nullptr && a->pressed;
}

bool ActionMap::WentDown(std::string_view action) const {
  const Action* a = Read(action);
  return a != nullptr && a->down;
}

bool ActionMap::WentUp(std::string_view action) const {
  const Action* a = Read(action);
  return a != nullptr && a->up;
}

void ActionMap::SetVirtual(std::string_view action, VirtualSourceId source, float value) {
  Action* a = Use(action, "a control's value");
  if (a == nullptr) return;
  if (!std::isfinite(value)) value = 0.0f;
  for (Virtual& v : a->virtuals) {
    if (v.source == source) {
      v.value = value;
      // Setting a value again takes back a release that Update has not yet acted on.
      v.released = false;
      return;
    }
  }
  a->virtuals.push_back(Virtual{source, value, false, false});
}

// Only marks the values; Update erases them, after offering one that no frame has seen yet.
void ActionMap::ReleaseVirtual(VirtualSourceId source) {
  for (Action& a : actions_) {
    for (Virtual& v : a.virtuals) {
      if (v.source == source) v.released = true;
    }
  }
}

VirtualSourceId ActionMap::NewVirtualSourceId() {
  // Far from the small numbers tests pick by hand.
  static std::atomic<VirtualSourceId> next{VirtualSourceId(1) << 32};
  return next++;
}

void ActionMap::Inject(std::string_view action, float value) {
  if (Action* a = Use(action, "an injected value")) a->inject = std::isfinite(value) ? value : 0.0f;
}

void ActionMap::Hold(std::string_view action, float value) {
  if (Action* a = Use(action, "a held value")) {
    a->hold = std::isfinite(value) ? value : 0.0f;
    // A fresh hold starts unseen, so a release pending from an earlier hold cannot end it early.
    a->holdSampled = false;
    a->holdReleased = false;
  }
}

void ActionMap::Release(std::string_view action) {
  if (Action* a = Use(action, "a release")) {
    if (a->hold) a->holdReleased = true;
  }
}

void ActionMap::ReleaseAllHolds() {
  for (Action& a : actions_) {
    if (a.hold) a.holdReleased = true;
  }
}

void ActionMap::Update(const InputState& state, const InputAxes& axes) {
  for (Action& a : actions_) {
    float maxPos = 0.0f, maxNeg = 0.0f;
    // Keeps the strongest push on each side of zero apart, since the winner is known only after
    // the last source.
    auto offer = [&](float v) {
      v = std::clamp(v, -1.0f, 1.0f);
      maxPos = std::max(maxPos, v);
      maxNeg = std::min(maxNeg, v);
    };
    const ActionBinding& b = a.binding;
    for (const auto& [key, value] : b.keys) {
      if (state.key(key).held) offer(value);
    }
    for (const auto& [button, value] : b.gamepadButtons) {
      if (state.gamepadButton(button, -1).held) offer(value);
    }
    for (const auto& [axis, value] : b.gamepadAxes) offer(state.gamepadAxis(axis, -1) * value);
    for (const auto& [name, value] : b.axes) {
      float v = 0.0f;
      if (axes.Get(name, true, v)) offer(v * value);
    }

    // A release waits until its press was seen once, so a tap between two
    // frames is not lost.
    a.virtuals.erase(std::remove_if(a.virtuals.begin(), a.virtuals.end(),
                                    [](const Virtual& v) { return v.released && v.sampled; }),
                     a.virtuals.end());
    for (Virtual& v : a.virtuals) {
      offer(v.value);
      v.sampled = true;
    }
    if (a.inject) {
      offer(*a.inject);
      a.inject.reset();
    }
    // For a hold set and released between two frames, this Update skips the reset, offers the
    // value and marks it seen; the next one clears it.
    if (a.hold && a.holdReleased && a.holdSampled) {
      a.hold.reset();
      a.holdReleased = a.holdSampled = false;
    }
    if (a.hold) {
      offer(*a.hold);
      a.holdSampled = true;
    }

    // Offers of 0.4 and -0.7 give -0.7; 1 and -1 tie and give 0.
    a.value = maxPos > -maxNeg ? maxPos : (maxPos < -maxNeg ? maxNeg : 0.0f);
    // Taken before the overwrite, as the edges compare the two. A jump from 1 to -1 stays pressed
    // and raises no edge.
    const bool was = a.pressed;
    a.pressed = std::fabs(a.value) >= kPressThreshold;
    a.down = a.pressed && !was;
    a.up = !a.pressed && was;
  }
}

}  // namespace engine

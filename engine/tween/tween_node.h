#pragma once
// One tween, sequence or delayed call as the service stores it (internal to
// engine/tween). Game code holds Tween handles, never nodes.
//
// Every node has a play head `pos`: seconds since it started playing, its
// delay included. Goto(pos) moves the head and does everything that lies on
// the way: start-up, loop ends, callbacks, completion. A top-level node is
// moved by the service each frame; a node in a sequence is moved by the
// sequence, forwards or (in a yoyo sequence) backwards.
//
// Callbacks run inside Goto and may kill anything, this node included, or
// create new nodes. Nodes are freed only between updates (TweenService
// sweeps), so a node stays valid while its own code runs; after each callback
// Goto checks `killed` and stops.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_driver.h"

namespace engine {

class TweenService;

class TweenNode {
public:
  struct Item {
    double at = 0.0;  // start on the sequence's timeline
    double span = 0.0;
    TweenId child;  // none: a callback
    std::function<void()> callback;
  };
  enum class Pending : uint8_t { None, Complete, Restart };

  TweenNode(TweenService& service, TweenId id) : service(service), id(id) {}

  // ---- set-up ----
  TweenService& service;
  const TweenId id;
  std::unique_ptr<TweenDriver> driver;  // null: a sequence or a delayed call
  bool isSequence = false;
  double delay = 0.0;
  double duration = 0.0;  // one loop; a sequence's timeline length
  int loops = 1;          // -1: forever
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::Linear;
  bool relative = false;
  bool from = false;
  bool realTime = false;
  double timeScale = 1.0;
  bool hasTarget = false;
  Ref<Object> target;
  std::string stringId;
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete;
  std::vector<Item> items;  // sequences: ordered by `at`
  double lastPlacedAt = 0.0;

  // ---- state ----
  TweenNode* parent = nullptr;  // set when placed in a sequence
  double pos = 0.0;
  int loop = 0;  // the loop the head is in
  bool started = false;  // values read (once per life)
  bool startNotified = false;
  bool completeNotified = false;
  bool killed = false;
  bool paused = false;
  int busy = 0;  // inside its own Goto
  Pending pending = Pending::None;
  double seqTime = 0.0;  // sequences: the head on the timeline of one loop
  bool fresh = true;     // sequences: nothing of this loop played yet

  bool finite() const { return loops >= 0; }
  // Length of the whole run, delay included; infinite for endless loops.
  double Span() const {
    return finite() ? delay + duration * loops : std::numeric_limits<double>::infinity();
  }
  TweenNode* Root() {
    TweenNode* n = this;
    while (n->parent != nullptr) n = n->parent;
    return n;
  }
  bool TargetGone() const { return hasTarget && !target; }
  // True when the node or anything inside it animates `object` (or, for a
  // scene object, one of its components).
  bool Animates(const Object* object) const;
  // True when the node or anything inside it has that SetId name.
  bool HasStringId(std::string_view name) const;

  void Goto(double position);
  // Back to the start of the first loop, showing the start values of what
  // has started; callbacks will run again.
  void Rewind();
  // The remaining callbacks up to the end, then the end (top-level nodes).
  void CompleteNow();
  // Ends this node and everything inside it; no callbacks.
  void KillTree();

private:
  void RenderLoop(int loopIndex, double local);
  void RenderSequence(double time);
  void BeginLoop();
  void RewindItems();
  void ShowStart();
  // Runs a callback; false when this node ended during it (or its target is
  // gone, which ends the whole tree silently).
  bool Fire(std::function<void()>& slot);
};

}  // namespace engine

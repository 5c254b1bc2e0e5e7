#pragma once
// RouteStep: one step of a level's route (a checkpoint gate, a switch, the
// finish). When a player reaches it, it shows the next step and points the
// route arrow there. It also tells the autopilot what the step is.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

class RouteStep : public engine::Component {
  ENGINE_COMPONENT(RouteStep)
public:
  std::string kind;  // the script's step kind (a row of rings is one "ring" step)
  int index = 0;     // its place on the route
  engine::Ref<engine::GameObject> next;
  bool hideWhenReached = false;  // a switch must not fire again under its new player
  int message = -1;              // objective shown in the message box when reached
  // Where a vehicle turns off the road for it (a lot's entrance), when the
  // step lies off the road.
  engine::Ref<engine::GameObject> approach;
  // Where to go for it, when that is not the step's own place (a gate's
  // volume sits on its hinge; the way through is beside it).
  engine::Ref<engine::GameObject> goal;
  // Reached by touching it; otherwise by `watch`: once that object has been
  // shown and is hidden again (a cut-scene that played, the last fire out),
  // or, with `untilLadderRaised`, when the ladder is all the way out.
  bool reachOnTouch = true;
  engine::Ref<engine::GameObject> watch;
  bool untilLadderRaised = false;
  // Not a step on the way (a fail zone): never shown or reached in turn.
  bool hazard = false;

  bool reached() const { return reached_; }
  // What a player touching it would do; also run when a course ends.
  void Reach();

  void OnEnable() override;
  void OnUpdate() override;
  void OnTriggerEnter(engine::Collider* other) override;

private:
  bool reached_ = false;
  bool watchSeen_ = false;
};

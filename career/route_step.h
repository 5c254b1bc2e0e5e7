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
  std::string kind;  // "checkpoint", "finish", "switch", "course"
  int index = 0;     // its place on the route
  engine::Ref<engine::GameObject> next;
  bool hideWhenReached = false;  // a switch must not fire again under its new player
  int message = -1;              // objective shown in the message box when reached
  // Where a vehicle turns off the road for it (a lot's entrance), when the
  // step lies off the road.
  engine::Ref<engine::GameObject> approach;

  bool reached() const { return reached_; }
  // What a player touching it would do; also run when a course ends.
  void Reach();

  void OnEnable() override;
  void OnTriggerEnter(engine::Collider* other) override;

private:
  bool reached_ = false;
};

/*
 * Carries a player along a chain of route objects, each holding a reference to the next. Appearing
 * turns the route arrow to the step; a touch, a watched object going away or a raised ladder then
 * ends in Reach, which shows the next step and its objective. The reached_ flag makes that happen
 * once per step, whichever condition comes first.
 */
#include "career/route_step.h"

#include "career/arrow_controller.h"
#include "career/auto_typing.h"
#include "career/game_manager.h"
#include "career/level_controller.h"
#include "career/lift_controller.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

ENGINE_DEFINE_COMPONENT(RouteStep)
void RouteStep::Declare(engine::ComponentDecl<RouteStep>& d) {
  d.Field("kind", &RouteStep::kind);
  d.Field("index", &RouteStep::index);
  d.Field("next", &RouteStep::next);
  d.Field("hideWhenReached", &RouteStep::hideWhenReached);
  d.Field("message", &RouteStep::message);
  d.Field("approach", &RouteStep::approach);
  d.Field("goal", &RouteStep::goal);
  d.Field("reachOnTouch", &RouteStep::reachOnTouch);
  d.Field("watch", &RouteStep::watch);
  d.Field("untilLadderRaised", &RouteStep::untilLadderRaised);
  d.Field("hazard", &RouteStep::hazard);
}

// A step already reached leaves the arrow alone when it is shown again, so the arrow does not jump
// back along the route. Without a goal the arrow points at the step's own object.
void RouteStep::OnEnable() {
  // A step that appears is where the player goes next.
  GameManager* gm = GameManager::instance();
  if (!reached_ && !hazard && gm != nullptr && gm->arrowControl) {
    gm->arrowControl->setTarget(goal ? goal.get() : gameObject());
  }
}

void RouteStep::OnUpdate() {
  if (reached_) return;
  if (engine::GameObject* w = watch.get()) {
    if (w->activeInHierarchy()) {
      // Having been seen is remembered because a watched object may start out hidden: hidden,
      // shown, hidden reaches the step only at the second hiding. Hiding one of its parents counts
      // too.
      watchSeen_ = true;
    } else if (watchSeen_) {
      Reach();
      return;
    }
  }
  if (untilLadderRaised) {
    GameManager* gm = GameManager::instance();
    if (gm != nullptr && gm->liftcontroller && gm->liftcontroller->fullyRaised()) Reach();
  }
}

void RouteStep::OnTriggerEnter(engine::Collider* other) {
  if (!reachOnTouch || other == nullptr || !other->gameObject()->CompareTag("Player")) return;
  Reach();
}

void RouteStep::Reach() {
  if (reached_) return;
  // Set before anything is switched on or off, so that a call coming back in from those changes
  // stops at the check above.
  reached_ = true;
  GameManager* gm = GameManager::instance();
  if (engine::GameObject* n = next.get()) {
    n->SetActive(true);
    if (gm != nullptr && gm->arrowControl) gm->arrowControl->setTarget(n);
  }
  if (message >= 0 && gm != nullptr && gm->autotyping && gm->currentlevel) {
    const auto& objectives = gm->currentlevel->objective;
    // With three objectives, messages 0 to 2 are shown; -1 or 3 leaves the text as it is.
    if (message < static_cast<int>(objectives.size())) {
      gm->autotyping->SetObjectiveText(objectives[static_cast<size_t>(message)]);
    }
  }
  if (hideWhenReached) gameObject()->SetActive(false);
}

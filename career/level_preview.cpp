/*
 * Turns a built level into a camera tour: the start point, first stop and last stop each become a
 * From/To pair, and these replace the tweener's CameraTransform list. The stops come from the
 * RouteStep components under the level, so its steps must exist before the call. The shot points
 * are created under the level, while the tweener sits on the preview object, which is shown last,
 * once its list is complete.
 */
#include "career/level_preview.h"

#include <algorithm>
#include <vector>

#include "career/level_controller.h"
#include "career/route_step.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "ui_motion/cutscene_tweener.h"

using engine::GameObject;

namespace {

GameObject* ShotPoint(GameObject* parent, const char* name, const Vector3G& at, const Vector3G& look) {
  GameObject* p = parent->engine().CreateObject(name, parent);
  p->transform().SetPositionAndRotation(at, QuaternionG::LookRotation(look - at, Vector3G::up));
  return p;
}

// A slow sideways drift past a place, high enough to see over the street.
TransitionTween ShotOf(GameObject* parent, const Vector3G& place, const Vector3G& facing, float seconds) {
  Vector3G f = facing;
  f.y = 0;
  // A facing with no horizontal length, as when two stops share a spot or differ only in height,
  // has no direction to normalise, so +z is used.
  f = f.sqrMagnitude() > 1e-6f ? f.normalized() : Vector3G(0, 0, 1);
  const Vector3G right(f.z, 0, -f.x);
  const Vector3G look = place + Vector3G(0, 1.5f, 0);
  TransitionTween shot;
  // For a place at the origin facing +z, the camera drifts from (-10, 11.5, -18) to (10, 9.5,
  // -16), looking at (0, 1.5, 0) from both ends.
  shot.startingTransform = ShotPoint(parent, "From", look - f * 18.0f - right * 10.0f + Vector3G(0, 10, 0), look);
  shot.endingTransform = ShotPoint(parent, "To", look - f * 16.0f + right * 10.0f + Vector3G(0, 8, 0), look);
  shot.tweenDuration = seconds;
  return shot;
}

}  // namespace

void StartLevelPreview(GameObject* preview, GameObject* level) {
  if (preview == nullptr || level == nullptr) return;
  auto* tweener = preview->GetComponent<CutsceneTweener>();
  auto* controller = level->GetComponent<LevelController>();
  if (tweener == nullptr || controller == nullptr || !controller->Startposition) return;
  // The route's steps in order (fail zones are not on it).
  std::vector<RouteStep*> all, route;
  level->GetComponentsInChildren<RouteStep>(all, true);
  for (RouteStep* s : all) {
    if (!s->hazard) route.push_back(s);
  }
  std::sort(route.begin(), route.end(), [](RouteStep* a, RouteStep* b) { return a->index < b->index; });
  GameObject* shots = level->engine().CreateObject("Preview shots", level);
  const engine::Transform& start = controller->Startposition->transform();
  tweener->CameraTransform.clear();
  tweener->CameraTransform.push_back(ShotOf(shots, start.position(), start.forward(), 4.0f));
  const auto placeOf = [](RouteStep* s) {
    return s->goal ? s->goal->transform().position() : s->transform().position();
  };
  if (!route.empty()) {
    const Vector3G first = placeOf(route.front());
    tweener->CameraTransform.push_back(ShotOf(shots, first, first - start.position(), 3.5f));
  }
  // With a single stop the first is also the last, so it gets no second shot; two or more also
  // guarantee the previous stop that gives the direction of approach.
  if (route.size() > 1) {
    const Vector3G last = placeOf(route.back()), before = placeOf(route[route.size() - 2]);
    tweener->CameraTransform.push_back(ShotOf(shots, last, last - before, 3.5f));
  }
  preview->SetActive(true);
}

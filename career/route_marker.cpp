#include "career/route_marker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "career/arrow_controller.h"
#include "career/game_manager.h"
#include "career/player_controller.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "math/mathg.h"

ENGINE_DEFINE_COMPONENT(RouteMarker)
void RouteMarker::Declare(engine::ComponentDecl<RouteMarker>& d) {
  d.Field("body", &RouteMarker::body);
  d.Field("arrow", &RouteMarker::arrow);
  d.Field("distanceTxt", &RouteMarker::distanceTxt);
  d.Field("edgeMargin", &RouteMarker::edgeMargin);
  d.Field("bottomMargin", &RouteMarker::bottomMargin);
  d.Field("topMargin", &RouteMarker::topMargin);
  d.Field("heightAbove", &RouteMarker::heightAbove);
}

void RouteMarker::Hide() {
  shown_ = false;
  if (engine::GameObject* b = body.get(); b != nullptr && b->activeSelf()) b->SetActive(false);
}

void RouteMarker::OnLateUpdate() {
  GameManager* gm = GameManager::instance();
  arrowController* route = gm != nullptr ? gm->arrowControl.get() : nullptr;
  engine::GameObject* stop = route != nullptr ? route->target.get() : nullptr;
  PlayerController* player = gm != nullptr ? gm->playerController.get() : nullptr;
  engine::Camera* camera = engine::Camera::main();
  engine::Canvas* canvas = gameObject()->GetComponentInParent<engine::Canvas>();
  engine::GameObject* b = body.get();
  if (stop == nullptr || !stop->activeInHierarchy() || player == nullptr || camera == nullptr || canvas == nullptr ||
      b == nullptr) {
    Hide();
    return;
  }
  canvas_ = canvas->size();
  if (canvas_.x <= 0.0f || canvas_.y <= 0.0f) {
    Hide();
    return;
  }
  const Vector3G at = stop->transform().position() + Vector3G(0, heightAbove, 0);
  const Vector3G vp = camera->WorldToViewportPoint(at);
  const engine::Vector2 p(vp.x * canvas_.x, vp.y * canvas_.y);
  // The area the marker may use: inside the margins, under the top band.
  const float left = edgeMargin, right = canvas_.x - edgeMargin;
  const float bottom = bottomMargin, top = std::max(bottomMargin, canvas_.y - topMargin);
  const bool inView = vp.z > 0.0f && p.x >= left && p.x <= right && p.y >= bottom && p.y <= top;
  if (inView) {
    point_ = p;
    degrees_ = -90.0f;  // down, at the stop
    atEdge_ = false;
  } else {
    // As near the stop as the band allows, the arrow pointing on to it. A
    // stop behind the camera projects mirrored: the marker goes to the edge
    // on the side to turn to, pointing that way.
    engine::Vector2 d;
    if (vp.z > 0.0f) {
      point_ = engine::Vector2(std::clamp(p.x, left, right), std::clamp(p.y, bottom, top));
      d = engine::Vector2(p.x - point_.x, p.y - point_.y);
    } else {
      const bool turnLeft = p.x > (left + right) * 0.5f;
      point_ = engine::Vector2(turnLeft ? left : right, (bottom + top) * 0.5f);
      d = engine::Vector2(turnLeft ? -1.0f : 1.0f, 0.0f);
    }
    degrees_ = std::atan2(d.y, d.x) * MathG::ToDegrees;
    atEdge_ = true;
  }
  shown_ = true;
  if (!b->activeSelf()) b->SetActive(true);
  if (auto* rt = b->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition(point_);
  if (engine::RectTransform* a = arrow.get()) {
    a->gameObject()->transform().SetLocalEulerAngles(Vector3G(0, 0, degrees_));
  }
  if (engine::Text* t = distanceTxt.get()) {
    // Over the arrow, clear of the driving buttons below; at a side edge
    // beside it toward the middle, so it stays on the screen and clear of
    // the map in the corner above the left edge.
    const float in = point_.x <= left ? 105.0f : point_.x >= right ? -105.0f : 0.0f;
    if (auto* rt = t->gameObject()->GetComponent<engine::RectTransform>()) {
      rt->SetAnchoredPosition(engine::Vector2(in, in != 0.0f ? 0.0f : 68.0f));
    }
  }
  const Vector3G from = player->transform().position(), to = stop->transform().position();
  metres_ = std::hypot(to.x - from.x, to.z - from.z);
  const int shownMetres = static_cast<int>(std::lround(metres_));
  if (shownMetres != shownMetres_) {
    shownMetres_ = shownMetres;
    char text[24];
    std::snprintf(text, sizeof text, "%d m", shownMetres);
    if (engine::Text* t = distanceTxt.get()) t->SetText(text);
  }
}

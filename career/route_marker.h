#pragma once
// RouteMarker: the route's next stop, on the screen. While the stop is in
// view a marker floats over it with its distance ("120 m"), its arrow
// pointing down at it; when the stop is beside or behind the view, the
// marker sits at the screen's edge toward it and its arrow points the way.
// It keeps out of the band at the top where the objective banner and the
// clock are, so it is never hidden under them.
//
// The stop is the route arrow's target (GameManager's arrowControl); the
// view is the main camera of the role being played. The marker moves after
// the cameras have (late in the frame) so it sits on the stop as drawn.
//
// Its object stays shown; `body` (the marker itself) is hidden when there
// is no stop, player or camera.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/vector2.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

class RouteMarker : public engine::Component {
  ENGINE_COMPONENT(RouteMarker)
public:
  static constexpr int kExecutionOrder = 100;

  engine::Ref<engine::GameObject> body;         // anchored at the canvas's lower-left
  engine::Ref<engine::RectTransform> arrow;     // drawn pointing right at 0 degrees
  engine::Ref<engine::Text> distanceTxt;
  // The band the marker keeps to, in canvas units from the screen's sides,
  // bottom and top: clear of the driving buttons, the objective banner and
  // the clock. A stop behind the view puts it at the side to turn to.
  float edgeMargin = 110.0f;
  float bottomMargin = 350.0f;
  float topMargin = 370.0f;
  float heightAbove = 3.0f;   // metres over the stop where the marker aims

  void OnLateUpdate() override;

  // What the screen shows, as of the last frame (canvas units, y up).
  bool shown() const { return shown_; }
  bool atEdge() const { return atEdge_; }
  engine::Vector2 point() const { return point_; }
  engine::Vector2 canvasSize() const { return canvas_; }
  float arrowDegrees() const { return degrees_; }
  float metres() const { return metres_; }

private:
  void Hide();
  bool shown_ = false;
  bool atEdge_ = false;
  engine::Vector2 point_, canvas_;
  float degrees_ = 0.0f;
  float metres_ = 0.0f;
  int shownMetres_ = -1;
};

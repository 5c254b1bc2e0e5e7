#pragma once
// One layout pass over every root canvas of an engine: the rectangle, the
// canvas mapping, the opacity and the touch flags of each active widget
// object, in drawing order (canvases by sortOrder, parents before
// children, children in sibling order). Raw pointers in the result are
// valid until objects change; the UiSystem rebuilds it before each use.

#include <vector>

#include "engine/core/vector2.h"
#include "engine/ui/ui_geometry.h"

namespace engine {

class Canvas;
class Engine;
class GameObject;

struct UiNode {
  GameObject* object = nullptr;
  int canvas = 0;          // index into canvases()
  RectG rect;              // in the node's own space
  Affine2 toCanvas;        // node space -> canvas units; used for touches
  Affine2 drawToCanvas;    // the same with press shrinking; used for drawing
  float alpha = 1.0f;      // product of the CanvasGroup alphas above
  bool blocksRaycasts = true;
  bool raycastTarget = false;  // has an enabled graphic that stops touches
};

struct UiCanvasFrame {
  Canvas* canvas = nullptr;
  float scale = 1.0f;
  Vector2 screen;
  size_t firstNode = 0, endNode = 0;
};

class UiLayout {
public:
  void Build(const Engine& engine, Vector2 screenPixels);
  const std::vector<UiNode>& nodes() const { return nodes_; }
  const std::vector<UiCanvasFrame>& canvases() const { return canvases_; }

  // The topmost node under a screen point that stops touches, or -1.
  int Raycast(Vector2 screenPixels) const;

private:
  void Visit(GameObject* o, int canvas, const RectG& parentRect, const Affine2& parentM, const Affine2& parentDrawM,
             float alpha, bool blocks, bool isRoot);

  std::vector<UiNode> nodes_;
  std::vector<UiCanvasFrame> canvases_;
  std::vector<Canvas*> roots_;  // the root canvases, kept between builds
};

}  // namespace engine

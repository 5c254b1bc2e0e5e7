/*
 * Turns the live canvases of one engine into a flat list of nodes that drawing and touch tests
 * share. Build picks and sorts the root canvases, then Visit walks each object tree depth first,
 * passing rectangle, mappings, opacity and touch blocking down from parent to child. Each canvas
 * frame keeps the range of nodes it produced. Raycast reads those ranges backwards, so it answers
 * for the latest Build only.
 */
#include "engine/ui/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {

namespace {

bool IsRootCanvas(const Canvas* c) {
  // The search starts at the parent, so a canvas never counts as its own outer one. A disabled
  // outer canvas is passed over, which lets the nested one become a root.
  for (const GameObject* o = c->gameObject()->parent(); o != nullptr; o = o->parent()) {
    if (const Canvas* outer = o->GetComponent<Canvas>(); outer != nullptr && outer->isActiveAndEnabled()) return false;
  }
  return true;
}

// Only the z angle matters on a flat canvas; skip the Euler conversion for
// the common unrotated widget.
float ZDegrees(const Transform& t) {
  const QuaternionG& q = t.localRotation();
  if (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f) return 0.0f;
  return t.localEulerAngles().z;
}

}  // namespace

void UiLayout::Build(const Engine& engine, Vector2 screen) {
  nodes_.clear();
  canvases_.clear();
  std::vector<Canvas*>& roots = roots_;
  roots.clear();
  for (const Ref<Canvas>& ref : Canvas::Live()) {
    Canvas* c = ref.get();
    if (c == nullptr || !c->isActiveAndEnabled() || &c->gameObject()->engine() != &engine) continue;
    if (IsRootCanvas(c)) roots.push_back(c);
  }
  // By sort order, ties in creation order: an insertion sort, which needs no
  // buffer (a stable sort takes one every frame).
  for (size_t i = 1; i < roots.size(); ++i) {
    // The strict comparison leaves equal orders in place: 2, 0, 0 becomes 0, 0, 2 with both zeros
    // still in their first order.
    for (size_t j = i; j > 0 && roots[j]->sortOrder() < roots[j - 1]->sortOrder(); --j) std::swap(roots[j], roots[j - 1]);
  }
  for (Canvas* c : roots) {
    const float scale = c->ScaleFactorFor(screen);
    c->scaleFactor_ = scale;
    c->screenSize_ = screen;
    c->size_ = {screen.x / scale, screen.y / scale};
    UiCanvasFrame frame;
    frame.canvas = c;
    frame.scale = scale;
    frame.screen = screen;
    frame.firstNode = nodes_.size();
    const int index = static_cast<int>(canvases_.size());
    canvases_.push_back(frame);
    Visit(c->gameObject(), index, RectG{0, 0, c->size_.x, c->size_.y}, Affine2{}, Affine2{}, 1.0f, true, true);
    // Visit appends only nodes, so the last frame is still this canvas; its range excludes
    // endNode.
    canvases_.back().endNode = nodes_.size();
  }
}

void UiLayout::Visit(GameObject* o, int canvas, const RectG& parentRect, const Affine2& parentM,
                     const Affine2& parentDrawM, float alpha, bool blocks, bool isRoot) {
  // Returning here drops the whole subtree, and its RectTransforms keep the values of an earlier
  // pass.
  if (!o->activeInHierarchy()) return;
  RectTransform* rt = o->GetComponent<RectTransform>();
  if (const CanvasGroup* g = o->GetComponent<CanvasGroup>(); g != nullptr && g->enabled()) {
    alpha *= g->alpha();
    // Once a group above has turned blocking off, a nested group cannot turn it on again.
    blocks = blocks && g->blocksRaycasts();
  }

  UiNode node;
  node.object = o;
  node.canvas = canvas;
  node.alpha = alpha;
  node.blocksRaycasts = blocks;
  if (isRoot) {
    node.rect = parentRect;
    node.toCanvas = parentM;
    node.drawToCanvas = parentDrawM;
  } else {
    // Widgets without a RectTransform fill their parent.
    node.rect = rt != nullptr ? rt->ComputeRect(parentRect) : parentRect;
    const Vector2 pivot = rt != nullptr ? rt->PivotPoint(node.rect) : RectCenter(node.rect);
    const Vector3G& s = o->transform().localScale();
    const Affine2 local = Affine2::AboutPivot(pivot, s.x, s.y, ZDegrees(o->transform()));
    node.toCanvas = parentM * local;
    float press = 1.0f;
    if (const Selectable* sel = o->GetComponent<Selectable>(); sel != nullptr && sel->visualScale() != 1.0f) {
      press = sel->visualScale();
    }
    node.drawToCanvas = parentDrawM * local;
    // Children inherit this shrinking through drawToCanvas, while toCanvas stays unshrunk, so the
    // touch area holds still during a press.
    if (press != 1.0f) node.drawToCanvas = node.drawToCanvas * Affine2::AboutPivot(RectCenter(node.rect), press, press, 0);
  }
  if (rt != nullptr) {
    rt->rect_ = node.rect;
    rt->toCanvas_ = node.toCanvas;
    rt->canvas_ = canvases_[static_cast<size_t>(canvas)].canvas;
  }
  for (const auto& c : o->components()) {
    const auto* g = dynamic_cast<const Graphic*>(c.get());
    if (g != nullptr && g->isActiveAndEnabled() && g->raycastTarget()) node.raycastTarget = true;
  }
  const RectG rect = node.rect;
  const Affine2 m = node.toCanvas, dm = node.drawToCanvas;
  // Added before the children are visited, so a higher index means drawn later; Raycast relies on
  // this.
  nodes_.push_back(node);
  for (GameObject* child : o->children()) Visit(child, canvas, rect, m, dm, alpha, blocks, false);
}

int UiLayout::Raycast(Vector2 screen) const {
  for (size_t ci = canvases_.size(); ci-- > 0;) {
    const UiCanvasFrame& f = canvases_[ci];
    // Screen y runs down and canvas y runs up: with height 1920 and scale 2, a touch at y 100
    // lands at 910.
    const Vector2 p{screen.x / f.scale, (f.screen.y - screen.y) / f.scale};
    for (size_t i = f.endNode; i-- > f.firstNode;) {
      const UiNode& n = nodes_[i];
      if (!n.raycastTarget || !n.blocksRaycasts) continue;
      Affine2 inv;
      // A node whose mapping has no inverse, such as one scaled to zero, cannot be hit.
      if (!n.toCanvas.Invert(inv)) continue;
      if (RectContains(n.rect, inv.Apply(p))) return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace engine

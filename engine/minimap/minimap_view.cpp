/*
 * Puts the map camera's texture on an Image and tells that camera when it can be seen. OnUpdate
 * stamps the camera through NoteShown only while isVisible holds, then Apply copies texture and
 * style to the image. Apply runs every update, so edited fields, a new layout size or a destroyed
 * camera take effect without another call.
 */
#include "engine/minimap/minimap_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/minimap/minimap_camera.h"
#include "engine/render/render_texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(MinimapView)
void MinimapView::Declare(ComponentDecl<MinimapView>& d) {
  d.Field("shape", &MinimapView::shape);
  d.Field("cornerRadius", &MinimapView::cornerRadius);
  d.Field("borderWidth", &MinimapView::borderWidth);
  d.Field("borderColor", &MinimapView::borderColor);
  d.Field("emptyColor", &MinimapView::emptyColor);
}

void MinimapView::OnCreate() {
  Image* image = GetComponent<Image>();
  if (image == nullptr) image = gameObject()->AddComponent<Image>();
  image_ = image;
  Apply();
}

void MinimapView::Show(MinimapCamera* camera) {
  camera_ = camera;
  Apply();
}

bool MinimapView::isVisible() const {
  if (!gameObject()->activeInHierarchy()) return false;
  for (const GameObject* o = gameObject(); o != nullptr; o = o->parent()) {
    const Vector3G& s = o->transform().localScale();
    // The product is tested, so a zero on either axis hides the map; z does not count.
    if (std::fabs(s.x * s.y) < 1e-8f) return false;
    if (const CanvasGroup* g = o->GetComponent<CanvasGroup>(); g != nullptr && g->enabled() && g->alpha() <= 0.0f) {
      return false;
    }
    // Tested last, so the canvas object's own scale and group still count while those of objects
    // above it do not.
    if (o->GetComponent<Canvas>() != nullptr) break;
  }
  return true;
}

// In the update, before the cameras' late update decides whether to draw.
void MinimapView::OnUpdate() {
  if (MinimapCamera* c = camera_.get(); c != nullptr && isVisible()) c->NoteShown();
  Apply();
}

void MinimapView::Apply() {
  Image* image = image_.get();
  if (image == nullptr) return;
  MinimapCamera* cam = camera_.get();
  const unsigned id = cam != nullptr ? cam->textureId() : 0u;
  // A non-zero id means the camera holds a texture, so t can be used without a null test.
  if (id != 0) {
    const auto& t = cam->texture();
    image->SetExternalTexture(id, t->width(), t->height(), true);
    // White leaves the map untinted; emptyColor may still be set from an earlier update.
    image->SetColor(Color::White());
  } else {
    image->SetExternalTexture(0);
    image->SetColor(emptyColor);
  }
  float radius = cornerRadius;
  if (shape == MinimapShape::Round) {
    // Half the shorter side; before the first layout the size asked for.
    const RectTransform* rt = GetComponent<RectTransform>();
    Vector2 size = rt != nullptr ? (rt->laidOut() ? Vector2(rt->rect().width, rt->rect().height) : rt->sizeDelta())
                                 : Vector2(200, 200);
    // A 200 by 150 rectangle gives 75. The floor of 1 covers a size of zero or less.
    radius = std::max(1.0f, 0.5f * std::min(size.x, size.y));
  }
  image->SetCornerRadius(radius);
  image->SetOutline(borderWidth, borderColor);
  image->SetShadow(Color(0, 0, 0, 0.35f), {0, -4}, 10.0f);
}

}  // namespace engine

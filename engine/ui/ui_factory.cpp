/*
 * Builds widget objects by creating a GameObject, adding its components in code and returning the
 * main one. MakeRect is the base of each helper except MakeCanvas: it creates the child in the
 * parent's engine and pins its rectangle, and the others then add graphics and controls on top.
 * Composite widgets create inner children such as a label, fill or handle, and derive corner radii
 * and font sizes from the height passed in. No state is kept between calls.
 */
#include "engine/ui/ui_factory.h"

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine::ui {

namespace {
Color Darker(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
}  // namespace

GameObject* MakeCanvas(Engine& engine, const std::string& name, int sortOrder) {
  GameObject* o = engine.CreateObject(name);
  o->AddComponent<RectTransform>()->Stretch();
  o->AddComponent<Canvas>()->SetSortOrder(sortOrder);
  return o;
}

// The parent must not be null, since the new object is created in the parent's engine. The helpers
// below that build on this one inherit that precondition.
GameObject* MakeRect(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 offset) {
  GameObject* o = parent->engine().CreateObject(name, parent);
  o->AddComponent<RectTransform>()->Pin(anchor, size, offset);
  return o;
}

Image* MakePanel(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 offset,
                 Color color) {
  Image* image = MakeRect(parent, name, anchor, size, offset)->AddComponent<Image>();
  image->SetColor(color);
  // A fixed radius, unlike the buttons and bars below, whose rounding follows their height.
  image->SetCornerRadius(28);
  image->SetShadow(Color(0, 0, 0, 0.35f), {0, -8}, 18);
  return image;
}

Text* MakeText(GameObject* parent, const std::string& name, const std::string& text, float fontSize, Vector2 anchor,
               Vector2 size, Vector2 offset, Color color) {
  Text* t = MakeRect(parent, name, anchor, size, offset)->AddComponent<Text>();
  t->SetText(text);
  t->SetFontSize(fontSize);
  t->SetColor(color);
  return t;
}

Button* MakeButton(GameObject* parent, const std::string& name, const std::string& label, Vector2 anchor,
                   Vector2 size, Vector2 offset, Color color) {
  GameObject* o = MakeRect(parent, name, anchor, size, offset);
  Image* body = o->AddComponent<Image>();
  body->SetColor(color);
  body->SetGradient(Darker(color, 0.72f));
  // Rounding follows the height: a 96-unit button gets a radius of about 30.7 and, below, a label
  // font of about 40.3.
  body->SetCornerRadius(size.y * 0.32f);
  body->SetOutline(3, Color(1, 1, 1, 0.25f));
  body->SetShadow(Color(0, 0, 0, 0.4f), {0, -6}, 10);
  Button* b = o->AddComponent<Button>();
  b->SetTargetGraphic(body);
  b->SetPressedScale(0.94f);
  Text* t = MakeText(o, "Label", label, size.y * 0.42f, {0.5f, 0.5f}, size);
  // MakeText pinned the label at the button's size; stretching replaces that, so the label follows
  // the button's rectangle if it is resized later.
  t->gameObject()->GetComponent<RectTransform>()->Stretch();
  t->SetBold(true);
  t->SetShadow(true, Color(0, 0, 0, 0.45f), {0, -3});
  return b;
}

Image* MakeFillBar(GameObject* parent, const std::string& name, float amount, Vector2 anchor, Vector2 size,
                   Vector2 offset, Color fill) {
  Image* track = MakeRect(parent, name, anchor, size, offset)->AddComponent<Image>();
  track->SetColor(Color(0, 0, 0, 0.45f));
  // Half the height makes the ends full semicircles.
  track->SetCornerRadius(size.y * 0.5f);
  GameObject* f = parent->engine().CreateObject("Fill", track->gameObject());
  auto* rt = f->AddComponent<RectTransform>();
  rt->Stretch();
  // On a stretched rectangle the size delta is relative to the parent, so the fill is 8 units
  // smaller than the track each way and leaves a dark rim.
  rt->SetSizeDelta({-8, -8});
  Image* image = f->AddComponent<Image>();
  image->SetColor(fill);
  image->SetGradient(Darker(fill, 0.78f));
  // Half of the inset height, to stay parallel to the track: a 40-unit bar has a track radius of
  // 20 and a fill 32 high with radius 16.
  image->SetCornerRadius((size.y - 8) * 0.5f);
  image->SetFillMethod(ImageFillMethod::Horizontal);
  image->SetFillAmount(amount);
  // Keeps the fill out of UiLayout's touch test, which skips nodes without a raycast-target
  // graphic.
  image->SetRaycastTarget(false);
  return image;
}

Toggle* MakeToggle(GameObject* parent, const std::string& name, bool on, Vector2 anchor, Vector2 size,
                   Vector2 offset) {
  GameObject* o = MakeRect(parent, name, anchor, size, offset);
  Image* box = o->AddComponent<Image>();
  box->SetColor(Color::Hex(0xE8ECF5));
  box->SetCornerRadius(size.y * 0.25f);
  box->SetShadow(Color(0, 0, 0, 0.3f), {0, -4}, 6);
  Toggle* t = o->AddComponent<Toggle>();
  t->SetTargetGraphic(box);
  Text* check = MakeText(o, "Check", "\u2714", size.y * 0.7f, {0.5f, 0.5f}, size, {0, 0}, Color::Hex(0x2FBF71));
  check->SetBold(true);
  t->SetGraphic(check);
  // The starting state goes in once the check graphic is attached, through the setter that does
  // not notify, as building a menu is not a user's change.
  t->SetIsOnWithoutNotify(on);
  return t;
}

Scrollbar* MakeScrollbar(GameObject* parent, const std::string& name, float value, float size, Vector2 anchor,
                         Vector2 barSize, Vector2 offset) {
  GameObject* o = MakeRect(parent, name, anchor, barSize, offset);
  Image* track = o->AddComponent<Image>();
  track->SetColor(Color(0, 0, 0, 0.45f));
  track->SetCornerRadius(barSize.y * 0.5f);
  // The handle is parented to this inset area instead of the track, so the 8-unit margin holds
  // wherever the handle sits.
  GameObject* area = parent->engine().CreateObject("Sliding Area", o);
  auto* art = area->AddComponent<RectTransform>();
  art->Stretch();
  art->SetSizeDelta({-8, -8});
  GameObject* h = parent->engine().CreateObject("Handle", area);
  auto* hrt = h->AddComponent<RectTransform>();
  hrt->Stretch();
  Image* handle = h->AddComponent<Image>();
  handle->SetColor(Color::Hex(0x4FC3F7));
  handle->SetGradient(Color::Hex(0x1E88E5));
  // Matches the inset height, as in MakeFillBar: a 24-unit bar gives a handle 16 high with radius
  // 8.
  handle->SetCornerRadius((barSize.y - 8) * 0.5f);
  Scrollbar* s = o->AddComponent<Scrollbar>();
  s->SetTargetGraphic(handle);
  // Mostly a gauge: a locked one keeps its full colour.
  s->SetColors(Color::White(), Color(0.96f, 0.96f, 0.96f, 1), Color(0.8f, 0.8f, 0.8f, 1), Color::White());
  s->SetHandleRect(hrt);
  s->SetSize(size);
  s->SetValueWithoutNotify(value);
  return s;
}

}  // namespace engine::ui

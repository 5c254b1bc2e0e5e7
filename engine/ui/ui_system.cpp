/*
 * Turns laid-out widgets into something that can be touched and seen. Each frame starts by
 * refreshing the screen size, rebuilding layout_ and hit-testing this frame's pointers against it,
 * so the order size, layout, pointers matters. A press remembers the widget it went down on in
 * presses_, and later moves and the up go to that widget wherever the finger is. Window pixels
 * become area pixels once, on the way in; events, presses and raycasts then work in area pixels.
 * Draw reuses the same layout_, rebuilding it only when the framebuffer size differs from screen_.
 */
#include "engine/ui/ui_system.h"

#include "engine/core/input_recording.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_painter.h"

#if GAME_UI_HAS_INPUT
#include "engine/input/input.h"
#include "engine/input/input_service.h"
#endif
#if GAME_UI_HAS_RENDER
#include "engine/render/render_service.h"
#include "engine/render/texture.h"
#endif

namespace engine {

// The self_ cell holds this pointer and is owned here alone; the overlay drawer keeps only a weak
// reference to it, so the renderer may outlive the service.
UiSystem::UiSystem(Engine* engine)
    : engine_(engine != nullptr ? engine : Engine::CurrentOrNull()), self_(std::make_shared<UiSystem*>(this)) {
#if GAME_UI_HAS_RENDER
  // Sprites by name from the renderer's library; Bind uploads on first use.
  textureLookup_ = [](const std::string& name, UiTexture& out) {
    std::shared_ptr<Texture> t = TextureLibrary::Get(name);
    if (t == nullptr) return false;
    out.glTexture = t->Bind(0);
    out.width = t->width();
    out.height = t->height();
    // A texture whose bind yields name 0 is reported as unknown, just like a missing one.
    return out.glTexture != 0;
  };
#endif
}

UiSystem::~UiSystem() { *self_ = nullptr; }

// A zero or negative size is ignored and the previous one stays. A valid one also sets
// screenFixed_, which stops ConnectServices from taking the input service's size.
void UiSystem::SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  screen_ = Vector2(static_cast<float>(width), static_cast<float>(height));
  screenFixed_ = true;
}

// Runs at every frame start, so a render or input service added after this one is still picked up.
// overlayRegistered_ keeps the drawer from being added twice, which would paint the widgets twice.
void UiSystem::ConnectServices() {
  if (engine_ == nullptr) return;
#if GAME_UI_HAS_RENDER
  if (!overlayRegistered_) {
    if (RenderService* render = engine_->GetService<RenderService>()) {
      std::weak_ptr<UiSystem*> weak = self_;
      render->AddOverlayDrawer([weak](int w, int h) {
        if (auto self = weak.lock(); self && *self) (*self)->Draw(w, h);
      });
      overlayRegistered_ = true;
    }
  }
#endif
#if GAME_UI_HAS_INPUT
  if (!screenFixed_ && engine_->GetService<InputService>() != nullptr) {
    const Vector2 s = Input::screenSize();
    // An input service that reports no size yet leaves the last known size in place.
    if (s.x > 0 && s.y > 0) screen_ = s;
  }
#endif
}

ScreenArea UiSystem::area() const {
  return LandscapeArea(static_cast<int>(screen_.x), static_cast<int>(screen_.y));
}

// Moves the origin to the area's corner without clipping: with an area at (0, 400), window pixel
// (100, 450) becomes (100, 50), and (100, 300) becomes (100, -100).
Vector2 UiSystem::ToArea(Vector2 windowPixels) const {
  const ScreenArea a = area();
  return {windowPixels.x - static_cast<float>(a.x), windowPixels.y - static_cast<float>(a.y)};
}

void UiSystem::LayoutNow() {
  const ScreenArea a = area();
  if (engine_ != nullptr) {
    layout_.Build(*engine_, Vector2(static_cast<float>(a.width), static_cast<float>(a.height)));
  }
}

void UiSystem::OnFrameBegin() {
  ConnectServices();
  LayoutNow();
  ProcessPointers();
}

void UiSystem::OnLateUpdate() { LayoutNow(); }

// ---- pointers ----

void UiSystem::InjectPointer(int id, Vector2 pixels, UiPointerPhase phase) {
  if (!InputRecording::Admit()) return;
  InputRecording::Note({{"k", "pointer"}, {"id", id}, {"x", pixels.x}, {"y", pixels.y}, {"p", static_cast<int>(phase)}});
  injected_.push_back({id, pixels, phase});
}

// Both events join the same batch in order, so the down creates the press that the up then ends. A
// click follows if the widget is still usable and on top after its up.
void UiSystem::InjectTap(int id, Vector2 pixels) {
  InjectPointer(id, pixels, UiPointerPhase::Down);
  InjectPointer(id, pixels, UiPointerPhase::Up);
}

GameObject* UiSystem::RaycastTopmost(Vector2 pixels) const { return RaycastArea(ToArea(pixels)); }

GameObject* UiSystem::RaycastArea(Vector2 pixels) const {
  const int i = layout_.Raycast(pixels);
  return i < 0 ? nullptr : layout_.nodes()[static_cast<size_t>(i)].object;
}

// Climbs from the hit object to the first enabled Selectable. One that is enabled but not
// interactable is still returned, so it blocks its parents instead of passing the touch on. The
// canvas object's own components are checked before the climb stops there.
Selectable* UiSystem::HandlerAt(Vector2 pixels) const {
  for (GameObject* o = RaycastArea(pixels); o != nullptr; o = o->parent()) {
    for (const auto& c : o->components()) {
      auto* s = dynamic_cast<Selectable*>(c.get());
      if (s != nullptr && s->isActiveAndEnabled()) return s;
    }
    if (o->GetComponent<Canvas>() != nullptr) break;
  }
  return nullptr;
}

// The loop overwrites root at each canvas it meets, so the outermost one wins over nested
// canvases. Without a canvas the pixels come back unchanged.
Vector2 UiSystem::CanvasPointFor(const GameObject* widget, Vector2 pixels) const {
  const Canvas* root = nullptr;
  for (const GameObject* o = widget; o != nullptr; o = o->parent()) {
    if (const Canvas* c = o->GetComponent<Canvas>()) root = c;
  }
  return root != nullptr ? root->ScreenToCanvas(pixels) : pixels;
}

Vector2 UiSystem::ScreenPointOf(const GameObject* widget, Vector2 normalized) const {
  for (const UiNode& n : layout_.nodes()) {
    if (n.object != widget) continue;
    const UiCanvasFrame& f = layout_.canvases()[static_cast<size_t>(n.canvas)];
    const Vector2 c = n.toCanvas.Apply(RectPoint(n.rect, normalized));
    const ScreenArea a = area();
    // Canvas y runs up and window y runs down, hence the subtraction. With scale 2, f.screen.y 720
    // and the area at (0, 0), canvas point (100, 50) gives window pixel (200, 620).
    return {c.x * f.scale + static_cast<float>(a.x), f.screen.y - c.y * f.scale + static_cast<float>(a.y)};
  }
  return {-1, -1};
}

void UiSystem::ProcessPointers() {
  frame_.clear();
  if (source_ != nullptr) {
    source_->ReadPointers(frame_);
  } else {
#if GAME_UI_HAS_INPUT
    if (engine_ != nullptr && engine_->GetService<InputService>() != nullptr) {
      for (const Pointer& p : Input::pointers()) {
        frame_.push_back({p.id, p.position, p.pressed, p.released, p.held, p.canceled});
      }
    }
#endif
  }
  std::vector<PointerEvent> events;
  hovering_.clear();
  // Window pixels to the area's, where the widgets are.
  for (const UiPointer& p : frame_) {
    const Vector2 at = ToArea(p.position);
    // One pointer can yield two events: pressed and released in the same frame gives Down then Up,
    // so a quick tap is kept. Pressed and held gives Down alone. A pointer with none of the three
    // flags set is hovering.
    if (p.pressed) events.push_back({p.id, at, UiPointerPhase::Down});
    if (p.held && !p.pressed) events.push_back({p.id, at, UiPointerPhase::Move});
    if (p.released) events.push_back({p.id, at, p.canceled ? UiPointerPhase::Cancel : UiPointerPhase::Up});
    if (!p.pressed && !p.held && !p.released) hovering_.push_back(at);
  }
  for (const PointerEvent& e : injected_) events.push_back({e.id, ToArea(e.position), e.phase});
  // Emptied before the events are handled, so a pointer injected from a widget callback waits for
  // the next frame.
  injected_.clear();

  // Must come before the events: a widget disabled since the last frame gets its up here, and an
  // Up in this batch then finds the press undelivered and cannot click.
  ReleaseStale();
  for (const PointerEvent& e : events) HandleEvent(e);
  UpdatePointerLooks();
}

// A widget hidden, disabled or locked while held gets its up now, so a held
// control never stays on after it is gone.
void UiSystem::ReleaseStale() {
  for (auto& [id, press] : presses_) {
    if (!press.delivered) continue;
    Selectable* s = press.target.get();
    if (s == nullptr) {
      press.delivered = false;
      continue;
    }
    // The entry stays in presses_ with delivered off, so the finger's remaining moves and its up
    // reach no widget, even if this one is enabled again.
    if (!s->isActiveAndEnabled() || !s->IsInteractable()) Release(press, id, press.position);
  }
}

// Clears delivered before calling the widget, so one down is answered by one up. The count drops
// by one per pointer because several fingers can hold the same widget.
void UiSystem::Release(Press& press, int id, Vector2 pixels) {
  Selectable* s = press.target.get();
  press.delivered = false;
  if (s == nullptr) return;
  s->heldPointers_ = std::max(0, s->heldPointers_ - 1);
  UiPointerEvent e{id, pixels, CanvasPointFor(s->gameObject(), pixels)};
  s->OnUiPointerUp(e);
}

void UiSystem::HandleEvent(const PointerEvent& e) {
  switch (e.phase) {
    case UiPointerPhase::Down: {
      auto old = presses_.find(e.id);
      if (old != presses_.end()) {
        // A down without an up: the source lost the up; close the old press.
        if (old->second.delivered) Release(old->second, e.id, old->second.position);
        presses_.erase(old);
      }
      Press press;
      press.position = e.position;
      Selectable* s = HandlerAt(e.position);
      press.target = s;
      if (s != nullptr && s->IsInteractable()) {
        press.delivered = true;
        ++s->heldPointers_;
      }
      // Stored even when nothing usable was hit; with delivered off, the later move and up are
      // swallowed instead of starting something on another widget.
      presses_[e.id] = press;
      if (press.delivered) {
        UiPointerEvent pe{e.id, e.position, CanvasPointFor(s->gameObject(), e.position)};
        s->OnUiPointerDown(pe);
      }
      break;
    }
    case UiPointerPhase::Move: {
      auto it = presses_.find(e.id);
      if (it == presses_.end()) break;
      Press& press = it->second;
      // A finger resting in place sends no drag. The target is the widget that took the down, so
      // dragging goes on after the finger leaves its rectangle.
      const bool moved = !(press.position == e.position);
      press.position = e.position;
      Selectable* s = press.target.get();
      if (press.delivered && moved && s != nullptr) {
        UiPointerEvent pe{e.id, e.position, CanvasPointFor(s->gameObject(), e.position)};
        s->OnUiDrag(pe);
      }
      break;
    }
    case UiPointerPhase::Up:
    case UiPointerPhase::Cancel: {
      auto it = presses_.find(e.id);
      if (it == presses_.end()) break;
      // Copied and erased first, so the press is already gone from the map when the callbacks run.
      Press press = it->second;
      presses_.erase(it);
      if (!press.delivered) break;
      Release(press, e.id, e.position);
      if (e.phase == UiPointerPhase::Cancel) break;
      // Read again because the widget's own up callback may have disabled or destroyed it. The
      // click also needs the finger to be over the same Selectable as at the down.
      Selectable* s = press.target.get();
      if (s != nullptr && s->isActiveAndEnabled() && s->IsInteractable() && HandlerAt(e.position) == s) {
        UiPointerEvent pe{e.id, e.position, CanvasPointFor(s->gameObject(), e.position)};
        s->OnUiPointerClick(pe);
      }
      break;
    }
  }
}

// Rebuilds the looks from nothing: flags set last frame are cleared through looked_, then set for
// current presses and hovers. A held widget loses pressedInside_ while the finger is off it and
// regains it when the finger returns.
void UiSystem::UpdatePointerLooks() {
  for (const Ref<Selectable>& r : looked_) {
    if (Selectable* s = r.get()) {
      s->pressedInside_ = false;
      s->hovered_ = false;
    }
  }
  looked_.clear();
  for (const auto& [id, press] : presses_) {
    Selectable* s = press.target.get();
    if (!press.delivered || s == nullptr) continue;
    if (HandlerAt(press.position) == s) s->pressedInside_ = true;
    looked_.push_back(s);
  }
  for (const Vector2& p : hovering_) {
    if (Selectable* s = HandlerAt(p)) {
      s->hovered_ = true;
      looked_.push_back(s);
    }
  }
}

// ---- drawing ----

void UiSystem::Draw(int width, int height) {
  if (width <= 0 || height <= 0) return;
  const Vector2 size(static_cast<float>(width), static_cast<float>(height));
  // The canvases must fit the framebuffer being drawn, so a new size forces a layout now; this
  // frame's pointers were already handled with the old one.
  if (!(size == screen_)) {
    screen_ = size;
    LayoutNow();
  }
  // Made on the first draw, so a run that never draws creates no painter.
  if (painter_ == nullptr) painter_ = std::make_unique<UiPainter>();
  const ScreenArea a = area();
  painter_->Paint(layout_, textureLookup_, a.width, a.height, a.x, a.y, width, height);
}

}  // namespace engine

#pragma once
// The widget service: lays out every canvas, turns fingers into widget
// events and draws the widgets over the 3D view.
//
// In the frame (see engine/core/frame_loop.cpp):
//   OnFrameBegin  after the input service has polled (order 100): layout,
//                 then this frame's pointers become widget events, so
//                 click listeners run before any component's OnUpdate and
//                 see what was on screen when the finger moved;
//   OnLateUpdate  layout again with this frame's changes, for drawing and
//                 for game code that reads widget rectangles;
//   drawing       in the renderer's overlay pass (Draw), after the scene.
// Headless engines get layout, touches and events without any drawing.
//
// Pointers come from the input service (engine/input/input.h) when there is
// one, or from SetPointerSource. The screen size is that of the last drawn
// frame; before one is drawn, the size given to SetScreenSize, else the
// input service's drawable size, else 1280x720. The canvases fill the
// landscape area of that screen (engine/core/screen_area.h): all of a
// landscape screen, a 16:9 band across a portrait one. Pixels given to and
// returned by this class are the window's; touches outside the area reach
// no widget.
// With a render service the widgets register as its overlay drawer and
// named sprites are looked up in its TextureLibrary.
//
// Touches: each pointer on its own; a finger going down hits the topmost
// graphic that stops touches (canvases by sortOrder, children over
// parents, later siblings over earlier ones) and is handed to the first
// Selectable from there up. Tests and tools add synthetic touches with
// InjectPointer (pixels, origin top-left, y down), applied at the next frame.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/screen_area.h"
#include "engine/core/service.h"
#include "engine/core/vector2.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_pointer.h"

namespace engine {

class Engine;
class GameObject;
class Selectable;
class UiPainter;

// A texture the widgets can show: a GL texture name and its size.
struct UiTexture {
  unsigned glTexture = 0;
  int width = 0;
  int height = 0;
};

class UiSystem : public Service {
public:
  // Looks up named textures (Image::sprite); false when unknown.
  using TextureLookup = std::function<bool(const std::string& name, UiTexture& out)>;

  // Serves `engine`, or the current engine when none is given.
  explicit UiSystem(Engine* engine = nullptr);
  ~UiSystem() override;

  int order() const override { return 100; }
  void OnFrameBegin() override;
  void OnLateUpdate() override;

  // ---- screen ----
  // Headless runs and tests fix the size; a drawn frame still overrides it.
  void SetScreenSize(int width, int height);
  Vector2 screenSize() const { return screen_; }

  // ---- pointers ----
  // Not owned; replaces the input service's pointers (null: back to them).
  void SetPointerSource(UiPointerSource* source) { source_ = source; }
  void InjectPointer(int id, Vector2 pixels, UiPointerPhase phase);
  void InjectPointer(int id, float x, float y, UiPointerPhase phase) { InjectPointer(id, Vector2(x, y), phase); }
  // Down and up at one point, within the next frame.
  void InjectTap(int id, Vector2 pixels);

  // ---- queries (from the latest layout) ----
  void LayoutNow();
  const UiLayout& layout() const { return layout_; }
  // The object of the topmost graphic that stops touches there, or null.
  GameObject* RaycastTopmost(Vector2 pixels) const;
  // Where the canvases are laid out, in window pixels.
  ScreenArea area() const;
  bool IsOverWidget(Vector2 pixels) const { return RaycastTopmost(pixels) != nullptr; }
  // Screen pixel of a normalised point of a widget's rectangle ({0.5, 0.5}
  // = its centre), for tests that touch a widget. (-1, -1) when the widget
  // is not laid out.
  Vector2 ScreenPointOf(const GameObject* widget, Vector2 normalized = {0.5f, 0.5f}) const;

  // ---- drawing ----
  void SetTextureLookup(TextureLookup lookup) { textureLookup_ = std::move(lookup); }
  const TextureLookup& textureLookup() const { return textureLookup_; }
  // Draws every canvas into the current GL 3.3 framebuffer of that size.
  void Draw(int width, int height);

private:
  struct Press {
    Ref<Selectable> target;
    bool delivered = false;  // the widget got the down and owes an up
    Vector2 position;
  };
  struct PointerEvent {
    int id;
    Vector2 position;
    UiPointerPhase phase;
  };

  void ConnectServices();
  void ProcessPointers();
  void HandleEvent(const PointerEvent& e);
  void ReleaseStale();
  void UpdatePointerLooks();
  Selectable* HandlerAt(Vector2 pixels) const;  // area pixels, as events carry
  GameObject* RaycastArea(Vector2 pixels) const;
  Vector2 ToArea(Vector2 windowPixels) const;
  Vector2 CanvasPointFor(const GameObject* widget, Vector2 pixels) const;
  void Release(Press& press, int id, Vector2 pixels);

  Engine* engine_ = nullptr;
  Vector2 screen_{1280, 720};
  UiLayout layout_;
  UiPointerSource* source_ = nullptr;
  std::vector<PointerEvent> injected_;
  std::vector<UiPointer> frame_;
  std::unordered_map<int, Press> presses_;
  std::vector<Vector2> hovering_;
  std::vector<Ref<Selectable>> looked_;  // widgets whose pointer look was set
  TextureLookup textureLookup_;
  std::unique_ptr<UiPainter> painter_;
  bool screenFixed_ = false;
  bool overlayRegistered_ = false;
  // Cleared when this service goes, so a drawer left with a longer-lived
  // renderer does nothing.
  std::shared_ptr<UiSystem*> self_;
};

}  // namespace engine

#pragma once
// Building widget trees in code, with the look the game's menus share
// (rounded panels, bold buttons with a soft shadow, outlined labels):
//
//   GameObject* canvas = ui::MakeCanvas(engine, "HUD");
//   Image* panel = ui::MakePanel(canvas, "Pause", {0.5f, 0.5f}, {560, 420});
//   Button* resume = ui::MakeButton(panel->gameObject(), "Resume", "RESUME", {0.5f, 0.6f}, {360, 96});
//   resume->onClick.AddListener([] { ... });
//
// Every helper returns the widget; sizes and offsets are canvas units.

#include <string>

#include "engine/core/color.h"
#include "engine/core/vector2.h"

namespace engine {

class Button;
class Engine;
class GameObject;
class Image;
class Scrollbar;
class Text;
class Toggle;

namespace ui {

// A root object with Canvas (1280x720 reference) and a full-screen rectangle.
GameObject* MakeCanvas(Engine& engine, const std::string& name, int sortOrder = 0);
// An object with a RectTransform pinned at `anchor` (also its pivot).
GameObject* MakeRect(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size,
                     Vector2 offset = {0, 0});
// A rounded panel.
Image* MakePanel(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 offset = {0, 0},
                 Color color = Color::Hex(0x1E2A47, 0.94f));
Text* MakeText(GameObject* parent, const std::string& name, const std::string& text, float fontSize, Vector2 anchor,
               Vector2 size, Vector2 offset = {0, 0}, Color color = Color::White());
// A bold button: rounded body with a gradient, a shadow and a centred label
// (child "Label"); shrinks a little while held.
Button* MakeButton(GameObject* parent, const std::string& name, const std::string& label, Vector2 anchor,
                   Vector2 size, Vector2 offset = {0, 0}, Color color = Color::Hex(0x2FBF71));
// A horizontal fill bar: a rounded track with a filled child "Fill".
Image* MakeFillBar(GameObject* parent, const std::string& name, float amount, Vector2 anchor, Vector2 size,
                   Vector2 offset = {0, 0}, Color fill = Color::Hex(0xFFC93C));
// A switch: a rounded box (the toggle's target) with a check child "Check".
Toggle* MakeToggle(GameObject* parent, const std::string& name, bool on, Vector2 anchor, Vector2 size,
                   Vector2 offset = {0, 0});
// A gauge: a track with a handle child "Handle" sized by value/size.
Scrollbar* MakeScrollbar(GameObject* parent, const std::string& name, float value, float size, Vector2 anchor,
                         Vector2 barSize, Vector2 offset = {0, 0});

}  // namespace ui
}  // namespace engine

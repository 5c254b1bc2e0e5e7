#pragma once
// UIWorldItem: one world on the map - its name, icon, what opens it ("Unlocks
// At Level 4, Buy Now for 2500 Coins"), a lock over it while locked, and one
// button that buys or plays.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class UIWorldItem : public engine::Component {
  ENGINE_COMPONENT(UIWorldItem)
public:
  static constexpr const char* kComingSoon = "Coming Soon!";

  engine::Ref<engine::GameObject> lockOverlay;
  engine::Ref<engine::GameObject> playText;
  engine::Ref<engine::Text> worldTitle;
  engine::Ref<engine::Button> playBuyBtn;
  engine::Ref<engine::Image> worldIcon;
  engine::Ref<engine::Text> infoText;
  engine::Ref<engine::Text> starLevelText;
  engine::Ref<engine::Text> priceText;
  int worldId = 0;
  int myIndex = 0;

  void btnClicked();
  // Fills the item from world `id`; a world not available yet shows a grey
  // icon (`picture` names no texture: the pages draw their icons).
  void SetValues(int id, const std::string& picture);
  void UnlockWorld();
  bool ShowsUnlocked() const;

  void OnCreate() override;
  void OnFirstFrame() override;
};

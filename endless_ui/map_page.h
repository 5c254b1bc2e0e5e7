#pragma once
// MapPage: the world map - one item per world of GameSetup. A world opens at
// its rank or can be bought with coins; a tap on an open world makes it the
// current world and opens the garage. Buying never enters the world (a
// second tap does), and nothing is bought without a tap.

#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/template_ref.h"

namespace engine {
class GameObject;
}
class UIWorldItem;

class MapPage : public engine::Component {
  ENGINE_COMPONENT(MapPage)
public:
  // Editor data.
  engine::Ref<engine::GameObject> worldItemParent;
  engine::TemplateRef worldItemTemplate;  // with a UIWorldItem
  std::string defaultSprite;              // icon of worlds not yet available
  std::vector<engine::Color> worldColors;  // each world's icon colour
  float itemSpacing = 380.0f;              // canvas units between item centres
  static inline bool showed = false;

  const std::vector<engine::Ref<UIWorldItem>>& WorldItems() const { return worldItemList; }
  // Worlds (from 1) whose rank requirement the player meets open.
  void CheckForWorldUnlocked();
  // A tap on world `world`: play it when open, else buy it when affordable.
  void BtnClickedPlayBuy(int world);

  void OnFirstFrame() override;
  void OnEnable() override;

private:
  void BuildItems();

  bool firstTime = true;
  std::vector<engine::Ref<UIWorldItem>> worldItemList;
};

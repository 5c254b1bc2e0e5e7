#pragma once
// TopBar: the strip over the menu pages - the wallet, the rank with its
// experience bar, and the fuel with its refill countdown (the fuel keeper
// writes those). Refreshed each time it is shown and whenever the store
// spends coins.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class TopBar : public engine::Component {
  ENGINE_COMPONENT(TopBar)
public:
  engine::Ref<engine::Text> fuelTimerText;
  engine::Ref<engine::Text> fuelText;
  engine::Ref<engine::Text> coinsText;
  engine::Ref<engine::Text> expText;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Image> fuelImg;
  engine::Ref<engine::Image> expBar;

  void UpdateData();

  void OnEnable() override;
  void OnDestroy() override;
};

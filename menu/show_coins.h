#pragma once
// ShowCoins: a career coin balance ("Coins") on screen, refreshed whenever it
// is shown and after a purchase.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

class ShowCoins : public engine::Component {
  ENGINE_COMPONENT(ShowCoins)
public:
  engine::Ref<engine::Text> coinsTxt;

  void OnEnable() override { showCoins(); }
  void showCoins();
};

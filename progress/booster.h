#pragma once
// Booster: one start booster on the booster page - its price, its icon, and
// a button that buys it for the next run (a bought one shows as such and
// only explains itself when tapped again).

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/message_args.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class Booster : public engine::Component {
  ENGINE_COMPONENT(Booster)
public:
  engine::Ref<engine::Button> infoBuyBtn;
  engine::Ref<engine::Text> ButtonPriceTf;
  engine::Ref<engine::Image> iconImage;
  engine::Ref<engine::GameObject> purchasedImg;
  engine::Ref<engine::GameObject> buyBtn;
  bool equipped = false;  // bought for the next run
  BoosterType type = BoosterType::Nitro;

  void Initialize(int index);
  void UpdatePurchaseStatus();
  void BuyClicked();

  void OnFirstFrame() override;
};

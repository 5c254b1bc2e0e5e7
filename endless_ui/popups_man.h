#pragma once
// PopupsMan: the pop-up panels over the menu pages, by panel number - 0 the
// "not enough coins" note, 1 the fuel shop, which sells five fuel bundles for
// coins. Every panel closes again; the fuel shop also leads back to the main
// menu, so a player out of fuel and coins is never stuck.

#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

// One bundle of the fuel shop: what it holds, what it costs, its buy button.
class FuelBundleItem : public engine::Component {
  ENGINE_COMPONENT(FuelBundleItem)
public:
  engine::Ref<engine::Text> quantityText;
  engine::Ref<engine::Text> priceText;
  engine::Ref<engine::Image> picture;
  engine::Ref<engine::Button> buyButton;
};

class PopupsMan : public engine::Component {
  ENGINE_COMPONENT(PopupsMan)
public:
  static constexpr int kCoinsPanel = 0;
  static constexpr int kFuelPanel = 1;

  // Editor data.
  std::vector<engine::Ref<engine::GameObject>> popups;
  std::vector<engine::Color> fuelSp;  // the bundles' picture colours
  std::vector<int> fuelQuant{120, 30, 16, 9, 3};
  std::vector<int> fuelPrice{11000, 5000, 4000, 2500, 1000};

  const std::vector<engine::Ref<FuelBundleItem>>& Bundles() const { return bundles; }
  // Shows the pop-ups with only panel `panel` open.
  void SetPanelActive(int panel);
  bool PanelShown(int panel) const;
  void ClosePanels();
  // Buys bundle `index` when the wallet affords it; the top bar follows.
  void FuelPurchaseClick(int index);

  void OnFirstFrame() override;

private:
  std::vector<engine::Ref<FuelBundleItem>> bundles;
};

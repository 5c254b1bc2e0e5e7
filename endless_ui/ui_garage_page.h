#pragma once
// UIGaragePage: the garage - the cars of GameSetup one at a time, a preview
// of each turning on a stand, four stat bars (acceleration, top speed,
// resistance, nitro), its name and price, and buy or play. Buying spends
// coins and raises the car to its full levels; playing stores the car shown
// as "SelectedCarNo" (only an owned car can be played) and opens the
// booster page, or the fuel shop when the fuel is out.
//
// While the garage is up the main camera's state machine rests and the
// stand's own camera shows the preview.

#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine
class GarageCarPowerData;

class UIGaragePage : public engine::Component {
  ENGINE_COMPONENT(UIGaragePage)
public:
  static constexpr const char* kSelectedCarKey = "SelectedCarNo";

  // ---- editor data ----
  engine::Ref<engine::Button> playBtn;
  engine::Ref<engine::Button> purchaseBtn;
  engine::Ref<engine::Text> priceTxt;
  engine::Ref<engine::Text> carTitleTxt;
  engine::Ref<engine::GameObject> parentBarData;
  engine::Ref<engine::GameObject> askUserPanel;
  engine::Ref<engine::GameObject> parentCarPreview;
  engine::Ref<engine::GameObject> previewCamera;  // shown with the page
  float previewTurnSpeed = 30.0f;                 // degrees per second

  int CurrCarID() const { return _currentCarIndex; }
  // Clamped to the car list.
  void SetCurrCarID(int index);
  int CarCount() const;
  const std::vector<engine::Ref<engine::GameObject>>& Previews() const { return carPreview; }
  const std::vector<engine::Ref<GarageCarPowerData>>& Bars() const { return barData; }
  bool CurrentCarOwned() const;

  void ChangeSelectedCar();
  void MoveLeftRightGarage(bool isNext);
  void OnClickPlay();
  void OnClickBuy();
  void SetTrafficDirection(int i);

  void OnFirstFrame() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

private:
  void BuildPreviews();

  std::vector<engine::Ref<GarageCarPowerData>> barData;
  std::vector<engine::Ref<engine::GameObject>> carPreview;
  int _currentCarIndex = 0;
  bool built = false;
};

#pragma once
// CurrencyTweener: coins that fly to the wallet. AddCurrency makes
// `currencyAmount` coin icons under it; a second later one coin a frame
// sets off towards the target widget, each taking a quarter to half a
// second. Shown again, it starts with an empty pool.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/template_ref.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

class CurrencyTweener : public engine::Component {
  ENGINE_COMPONENT(CurrencyTweener)
public:
  engine::Ref<engine::RectTransform> targetTransform;
  engine::TemplateRef currencyTemplate;
  int currencyAmount = 50;
  std::vector<engine::Ref<engine::GameObject>> currencyPool;

  void OnEnable() override;
  void AddCurrency();
  // Coins on their way or arrived (tests).
  int sent() const { return sent_; }
  int arrived() const { return arrived_; }

private:
  engine::Routine SendCoins(std::vector<engine::Ref<engine::GameObject>> coins);
  int sent_ = 0, arrived_ = 0;
};

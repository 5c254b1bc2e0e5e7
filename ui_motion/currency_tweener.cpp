/*
 * Makes a batch of coin objects at once, then releases them one by one from a coroutine.
 * AddCurrency hands its own batch to SendCoins, so repeated calls fly independently, while
 * currencyPool gathers the coins made since the last OnEnable. The counters sent_ and arrived_
 * follow launches and finished flights.
 */
#include "ui_motion/currency_tweener.h"

#include "engine/base/random.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_operations.h"

ENGINE_DEFINE_COMPONENT(CurrencyTweener)
void CurrencyTweener::Declare(engine::ComponentDecl<CurrencyTweener>& d) {
  d.Field("targetTransform", &CurrencyTweener::targetTransform);
  d.Field("currencyTemplate", &CurrencyTweener::currencyTemplate);
  d.Field("currencyAmount", &CurrencyTweener::currencyAmount);
  engine::DeclareOperation(d, "AddCurrency", &CurrencyTweener::AddCurrency);
}

void CurrencyTweener::OnEnable() {
  currencyPool.clear();
  sent_ = arrived_ = 0;
}

void CurrencyTweener::AddCurrency() {
  if (!currencyTemplate) return;
  std::vector<engine::Ref<engine::GameObject>> coins;
  for (int i = 0; i < currencyAmount; ++i) {
    engine::GameObject* coin = gameObject()->engine().Instantiate(currencyTemplate, gameObject());
    // Coins made before a failed one still fly.
    if (coin == nullptr) break;
    currencyPool.push_back(coin);
    coins.push_back(coin);
  }
  StartRoutine(SendCoins(std::move(coins)));
}

// Takes the list by value so that the coroutine owns it across its waits.
engine::Routine CurrencyTweener::SendCoins(std::vector<engine::Ref<engine::GameObject>> coins) {
  co_await engine::WaitForRealSeconds(1.0f);
  for (auto& ref : coins) {
    // A coin may be destroyed while the routine waits; its Ref then gives null and it is passed
    // over.
    engine::GameObject* coin = ref.get();
    auto* r = coin != nullptr ? coin->GetComponent<engine::RectTransform>() : nullptr;
    engine::RectTransform* target = targetTransform.get();
    auto* own = GetComponent<engine::RectTransform>();
    if (r != nullptr && target != nullptr) {
      // The target's place in this widget's frame: its pivot on the canvas,
      // less this widget's centre (coins sit at its centre).
      engine::Vector2 to = target->anchoredPosition();
      if (target->laidOut() && own != nullptr && own->laidOut()) {
        // A target pivot at (300, 500) and a widget centre at (100, 200) give (200, 300).
        to = target->CanvasPoint(target->pivot()) - own->CanvasPoint(engine::Vector2(0.5f, 0.5f));
      }
      engine::Ref<engine::RectTransform> coinRect(r);
      engine::Ref<CurrencyTweener> self(this);
      const float seconds = engine::Random::Global().Range(0.25f, 0.5f);
      engine::Tweens::To(
          r, [coinRect] { return coinRect ? coinRect->anchoredPosition() : engine::Vector2(); },
          [coinRect](engine::Vector2 v) {
            if (coinRect) coinRect->SetAnchoredPosition(v);
          },
          to, seconds)
          .SetUpdate(true)
          .OnComplete([self, ref] {
            // Hiding the coin does not depend on the tweener still existing, so the two are
            // checked apart.
            if (CurrencyTweener* c = self.get()) ++c->arrived_;
            if (engine::GameObject* g = ref.get()) g->SetActive(false);
          });
      ++sent_;
    }
    // Passed-over coins take a frame too, as this wait stands outside the check.
    co_await engine::NextFrame{};
  }
}

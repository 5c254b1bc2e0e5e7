/*
 * Offers one prize of the row per day and pays it on a click. Opening the page works out the day's
 * position from the stored day and index, names the prize and enlarges its tile. The click works
 * the position out again, adds the coins, stores the new day and index, and hides the page. The
 * tiles are gathered once in OnCreate, so tile i, prize i and icon colour i belong together.
 */
#include "endless_ui/ui_daily_bonus_page.h"

#include <chrono>

#include "endless_ui/daily_bonus_item.h"
#include "endless_ui/ui_util.h"
#include "engine/ui/text.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_format.h"
#include "framework/game_setup.h"
#include "progress/player_data_persistant.h"
#include "progress/fuel_man.h"
#include "progress/sounds_man.h"

ENGINE_DEFINE_COMPONENT(DailyBonusItem)
ENGINE_DEFINE_COMPONENT(UIDailyBonusPage)

void DailyBonusItem::Declare(engine::ComponentDecl<DailyBonusItem>& d) {
  d.Field("dayTextField", &DailyBonusItem::dayTextField);
  d.Field("prizeTextField", &DailyBonusItem::prizeTextField);
  d.Field("iconImg", &DailyBonusItem::iconImg);
  d.Field("bgImg", &DailyBonusItem::bgImg);
}

void UIDailyBonusPage::Declare(engine::ComponentDecl<UIDailyBonusPage>& d) {
  d.Field("bonusItemParent", &UIDailyBonusPage::bonusItemParent);
  d.Field("title", &UIDailyBonusPage::title);
  d.Field("collectBtn", &UIDailyBonusPage::collectBtn);
  d.Field("dailyBonusIcons", &UIDailyBonusPage::dailyBonusIcons).MaxCount(64);
  d.Field("bonusBgSp", &UIDailyBonusPage::bonusBgSp).MaxCount(16);
}

int UIDailyBonusPage::DayOffered(long today, long lastDay, int lastIndex, int count) {
  if (count <= 0) return -1;
  // No collection yet (OfferedIndex passes -1 for a missing key) starts at the first prize.
  if (lastDay < 0) return 0;
  if (today <= lastDay) return -1;  // collected today (or the clock went back)
  // With 5 prizes, index 2 yesterday gives 3 today and index 4 wraps to 0; a stored day without a
  // valid index starts at 0.
  if (today == lastDay + 1) return lastIndex >= 0 ? (lastIndex + 1) % count : 0;
  return 0;
}

long UIDailyBonusPage::Today() {
  const auto since = FuelMan::Now().time_since_epoch();
  // Whole hours divided by 24, fraction dropped: 49 hours since the epoch is day 2.
  return static_cast<long>(std::chrono::duration_cast<std::chrono::hours>(since).count() / 24);
}

int UIDailyBonusPage::OfferedIndex() const {
  const engine::SettingsStore& s = gameObject()->engine().settings();
  const long last = s.HasKey(kDayKey) ? s.GetInt(kDayKey, -1) : -1;
  return DayOffered(Today(), last, s.GetInt(kIndexKey, -1),
                    static_cast<int>(GameSetup::Instance()->dailyRewardPrices.size()));
}

void UIDailyBonusPage::OnCreate() {
  if (engine::GameObject* parent = bonusItemParent.get()) {
    std::vector<DailyBonusItem*> found;
    parent->GetComponentsInChildren(found, true);
    bonusObj.assign(found.begin(), found.end());
  }
  const std::vector<int>& prizes = GameSetup::Instance()->dailyRewardPrices;
  for (size_t i = 0; i < bonusObj.size(); ++i) {
    DailyBonusItem* item = bonusObj[i].get();
    endless_ui::SetText(item->dayTextField, "Day" + std::to_string(i + 1));
    // A tile beyond the end of the prize list stays blank instead of reading past it.
    endless_ui::SetText(item->prizeTextField, i < prizes.size() ? std::to_string(prizes[i]) : "");
    if (engine::Image* icon = item->iconImg.get(); icon != nullptr && i < dailyBonusIcons.size()) {
      icon->SetColor(dailyBonusIcons[i]);
    }
  }
  if (engine::Button* b = collectBtn.get()) b->onClick.AddListener([this] { DailyItemClicked(); });
}

void UIDailyBonusPage::OnEnable() {
  const int offered = OfferedIndex();
  // With nothing due (-1) the first tile is used, so the index below is never negative.
  currDayIndx = offered >= 0 ? offered : 0;
  const std::vector<int>& prizes = GameSetup::Instance()->dailyRewardPrices;
  const int prize = currDayIndx < static_cast<int>(prizes.size()) ? prizes[static_cast<size_t>(currDayIndx)] : 0;
  endless_ui::SetText(title, engine::FormatText("CONGRATS!YOU EARNED DAILY BONUS OF {0}", prize));
  for (size_t i = 0; i < bonusObj.size(); ++i) {
    DailyBonusItem* item = bonusObj[i].get();
    const bool today = static_cast<int>(i) == currDayIndx;
    // Needs both colours, normal at 0 and highlighted at 1.
    if (engine::Image* bg = item->bgImg.get(); bg != nullptr && bonusBgSp.size() >= 2) {
      bg->SetColor(bonusBgSp[today ? 1 : 0]);
    }
    const float scale = today ? 1.2f : 1.0f;
    item->gameObject()->transform().SetLocalScale(Vector3G(scale, scale, 1.0f));
  }
}

void UIDailyBonusPage::DailyItemClicked() {
  // Asked afresh instead of taking currDayIndx, which is 0 also when nothing is due and would pay
  // the first prize again.
  const int offered = OfferedIndex();
  const std::vector<int>& prizes = GameSetup::Instance()->dailyRewardPrices;
  if (offered >= 0 && offered < static_cast<int>(prizes.size())) {
    PlayerDataPersistant* store = PlayerDataPersistant::Instance();
    store->SetCoins(store->Coins() + prizes[static_cast<size_t>(offered)]);
    engine::SettingsStore& s = gameObject()->engine().settings();
    // From here OfferedIndex gives -1 for the rest of the day, so a second click pays nothing.
    s.SetInt(kDayKey, static_cast<int>(Today()));
    s.SetInt(kIndexKey, offered);
    store->Save();
    if (store->refreshTopBar) store->refreshTopBar();
    if (SoundsMan* sounds = gameObject()->engine().FindObjectOfType<SoundsMan>()) sounds->PlaySFX(SoundsMan::SFXType::Click);
  }
  // The position is still the one from before the payment, so this finds the tile that OnEnable
  // enlarged.
  if (offered >= 0 && offered < static_cast<int>(bonusObj.size())) {
    if (DailyBonusItem* item = bonusObj[static_cast<size_t>(offered)].get()) {
      item->gameObject()->transform().SetLocalScale(Vector3G::one);
    }
  }
  gameObject()->SetActive(false);
}

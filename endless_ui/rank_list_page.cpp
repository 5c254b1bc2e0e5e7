#include "endless_ui/rank_list_page.h"

#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "progress/player_data_persistant.h"
#include "progress/rank_man.h"
#include "progress/ui_rank_item.h"

ENGINE_DEFINE_COMPONENT(RankListPage)

void RankListPage::Declare(engine::ComponentDecl<RankListPage>& d) {
  d.Field("rankMan", &RankListPage::rankMan);
  d.Field("columns", &RankListPage::columns).Range(1, 50);
  d.Field("cellWidth", &RankListPage::cellWidth).Range(1, 10000);
  d.Field("cellHeight", &RankListPage::cellHeight).Range(1, 10000);
  d.Field("prizeColors", &RankListPage::prizeColors).MaxCount(16);
  d.Field("ownRankColor", &RankListPage::ownRankColor);
}

void RankListPage::OnEnable() {
  laidOut = false;
  Layout();
}

void RankListPage::OnUpdate() {
  // The rank manager fills its rows at its first frame, which may come
  // after this page was shown.
  if (!laidOut) Layout();
}

void RankListPage::Layout() {
  RankMan* ranks = rankMan.get();
  if (ranks == nullptr || ranks->RankItems().empty()) return;
  const int rank = PlayerDataPersistant::Instance()->Rank();
  const auto& rows = ranks->RankItems();
  const int count = static_cast<int>(rows.size());
  const int lines = (count + columns - 1) / columns;
  for (int i = 0; i < count; ++i) {
    UIRankItem* item = rows[static_cast<size_t>(i)].get();
    if (item == nullptr) continue;
    // A board read left to right, line by line from the top.
    const int col = i % columns;
    const int line = i / columns;
    if (auto* rect = item->gameObject()->GetComponent<engine::RectTransform>()) {
      rect->SetAnchoredPosition(engine::Vector2{(static_cast<float>(col) - (columns - 1) * 0.5f) * cellWidth,
                                                ((lines - 1) * 0.5f - static_cast<float>(line)) * cellHeight});
    }
    const size_t type = static_cast<size_t>(item->prizeType);
    if (engine::Image* icon = item->prizeIcon.get(); icon != nullptr && type < prizeColors.size()) {
      icon->SetColor(prizeColors[type]);
    }
    if (auto* bg = item->gameObject()->GetComponent<engine::Image>(); bg != nullptr && i + 1 == rank) {
      bg->SetColor(ownRankColor);
    }
  }
  laidOut = true;
}

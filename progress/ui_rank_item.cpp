/*
 * Exposes the row's widgets to scene data and writes one rank's values into them.
 */
#include "progress/ui_rank_item.h"

#include "engine/core/component_decl.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

ENGINE_DEFINE_COMPONENT(UIRankItem)

void UIRankItem::Declare(engine::ComponentDecl<UIRankItem>& d) {
  d.Field("rankNo", &UIRankItem::rankNo);
  d.Field("rankPrizeDesc", &UIRankItem::rankPrizeDesc);
  d.Field("prizeIcon", &UIRankItem::prizeIcon);
  d.Field("prizeType", &UIRankItem::prizeType);
  d.Field("linkObject", &UIRankItem::linkObject);
}

// A widget that is not set is skipped, so a template may omit any; the prize type is stored either
// way.
void UIRankItem::SetValues(int rank, const std::string& prizeDesc, PrizeType type, const std::string& sprite) {
  if (engine::Text* t = rankNo.get()) t->SetText(std::to_string(rank));
  if (engine::Text* t = rankPrizeDesc.get()) t->SetText(prizeDesc);
  prizeType = type;
  if (engine::Image* i = prizeIcon.get()) i->SetSprite(sprite);
}

/*
 * Shows one face out of a list and steps to the next on a timer. Enabling the card brings counter
 * into range, draws that face and starts the routine that advances it. The press handler reads the
 * same counter, so the link it opens belongs to the face on show.
 */
#include "menu/cross_promotion_card.h"

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "menu/menu_notice.h"
#include "common/sound_manager.h"
#include "engine/ui/ui_operations.h"

ENGINE_DEFINE_COMPONENT(CrossPromotionCard)
void CrossPromotionCard::Declare(engine::ComponentDecl<CrossPromotionCard>& d) {
  d.Field("cpimgs", &CrossPromotionCard::cpimgs);
  d.Field("AppNames", &CrossPromotionCard::AppNames);
  d.Field("AppLink", &CrossPromotionCard::AppLink);
  d.Field("nameTxt", &CrossPromotionCard::nameTxt);
  d.Field("counter", &CrossPromotionCard::counter);
  d.Field("interval", &CrossPromotionCard::interval);
  engine::DeclareOperation(d, "OnCardPressed", &CrossPromotionCard::OnCardPressed);
}

void CrossPromotionCard::OnEnable() {
  // An index outside the face list would leave every face hidden, so it falls back to 0.
  if (counter < 0 || counter >= static_cast<int>(cpimgs.size())) counter = 0;
  ShowCurrent();
  // A single face has nothing to move on to, and an interval of 0 or less means the card stands
  // still.
  if (cpimgs.size() > 1 && interval > 0.0f) StartRoutine(Cycle());
}

void CrossPromotionCard::ShowCurrent() {
  for (size_t i = 0; i < cpimgs.size(); ++i) {
    if (engine::GameObject* face = cpimgs[i].get()) face->SetActive(static_cast<int>(i) == counter);
  }
  if (engine::Text* t = nameTxt.get()) {
    // AppNames may be shorter than cpimgs; the text is then cleared, so the previous card's name
    // does not stay under the new face.
    t->SetText(counter >= 0 && counter < static_cast<int>(AppNames.size()) ? AppNames[static_cast<size_t>(counter)]
                                                                            : std::string());
  }
}

engine::Routine CrossPromotionCard::Cycle() {
  for (;;) {
    co_await engine::WaitForRealSeconds(interval);
    // Checked after each wait, because the remainder below must not divide by a size of 0. With 3
    // faces counter runs 0, 1, 2, 0.
    if (cpimgs.empty()) co_return;
    counter = (counter + 1) % static_cast<int>(cpimgs.size());
    ShowCurrent();
  }
}

void CrossPromotionCard::OnCardPressed() {
  soundManager::ClickIfPresent();
  if (counter < 0 || counter >= static_cast<int>(AppLink.size())) {
    engine::Log::Warning("CrossPromotionCard on '" + gameObject()->Path() + "': no link for card " +
                         std::to_string(counter));
    return;
  }
  MenuNotice::OpenLink(AppLink[static_cast<size_t>(counter)]);
}

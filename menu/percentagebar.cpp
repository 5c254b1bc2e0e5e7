/*
 * Works out a mode's progress on enabling, writes it as a percentage and animates the fill bar up
 * to it.
 */
#include "menu/percentagebar.h"

#include <algorithm>
#include <string>

#include "engine/core/component_decl.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "common/constant.h"

ENGINE_DEFINE_COMPONENT(Percentagebar)
void Percentagebar::Declare(engine::ComponentDecl<Percentagebar>& d) {
  d.Field("modenumber", &Percentagebar::modenumber);
  d.Field("fillbar", &Percentagebar::fillbar);
  d.Field("percantagetxt", &Percentagebar::percantagetxt);
  d.Field("duration", &Percentagebar::duration);
}

void Percentagebar::OnEnable() {
  // Level 1 is open from the start, so progress counts the levels opened
  // since: a fresh install reads 0 %, every level open 100 %.
  const int opened = std::max(0, constant::UnlockedLevelCount(modenumber) - 1);
  // At least 1, so a game with a single level does not divide by zero.
  const int total = std::max(1, constant::totallevel - 1);
  progress_ = std::min(1.0f, static_cast<float>(opened) / static_cast<float>(total));
  if (engine::Text* t = percantagetxt.get()) {
    // Whole-number division rounds down: 7 of 19 gives 700 / 19 = 36, so 100% needs every level
    // open.
    t->SetText(std::to_string(std::min(100, opened * 100 / total)) + "%");
  }
  engine::Image* image = fillbar.get();
  if (image == nullptr) return;
  // A tween left from an earlier showing would compete with the new one for the fill.
  engine::Tweens::Kill(image);
  image->SetFillAmount(0.0f);
  engine::Tweens::To(
      image, [image] { return image->fillAmount(); }, [image](float f) { image->SetFillAmount(f); }, progress_,
      duration)
      .SetEase(engine::Ease::OutQuad)
      .SetRealTime(true);
}

void Percentagebar::OnDisable() {
  // The tween's callbacks hold a plain image pointer, so it does not run on once the bar is
  // hidden.
  if (engine::Image* image = fillbar.get()) engine::Tweens::Kill(image);
}

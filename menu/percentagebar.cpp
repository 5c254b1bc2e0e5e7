#include "menu/percentagebar.h"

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
  const int count = constant::UnlockedLevelCount(modenumber);
  progress_ = static_cast<float>(count) / static_cast<float>(constant::totallevel);
  if (engine::Text* t = percantagetxt.get()) {
    t->SetText(std::to_string(count * 100 / constant::totallevel) + "%");
  }
  engine::Image* image = fillbar.get();
  if (image == nullptr) return;
  engine::Tweens::Kill(image);
  image->SetFillAmount(0.0f);
  engine::Tweens::To(
      image, [image] { return image->fillAmount(); }, [image](float f) { image->SetFillAmount(f); }, progress_,
      duration)
      .SetEase(engine::Ease::OutQuad)
      .SetRealTime(true);
}

void Percentagebar::OnDisable() {
  if (engine::Image* image = fillbar.get()) engine::Tweens::Kill(image);
}

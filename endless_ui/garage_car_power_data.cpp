/*
 * Maps a stat from 0 to 10 onto the fill of a bar and back.
 */
#include "endless_ui/garage_car_power_data.h"

#include "engine/ui/text.h"
#include "engine/ui/button.h"
#include "engine/core/component_decl.h"
#include "engine/ui/image.h"

ENGINE_DEFINE_COMPONENT(GarageCarPowerData)

void GarageCarPowerData::Declare(engine::ComponentDecl<GarageCarPowerData>& d) {
  d.Field("titleTxt", &GarageCarPowerData::titleTxt);
  d.Field("barImg", &GarageCarPowerData::barImg);
}

// A value of 7 fills 0.7 of the bar. The image holds the only copy, so Progress() gives 0 without
// one.
void GarageCarPowerData::SetProgress(float value) {
  if (engine::Image* bar = barImg.get()) bar->SetFillAmount(value / 10.0f);
}

float GarageCarPowerData::Progress() const {
  const engine::Image* bar = barImg.get();
  return bar != nullptr ? bar->fillAmount() * 10.0f : 0.0f;
}

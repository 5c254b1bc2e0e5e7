#pragma once
// GarageCarPowerData: one stat bar of the garage (a title and a fill out of
// ten).

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class GarageCarPowerData : public engine::Component {
  ENGINE_COMPONENT(GarageCarPowerData)
public:
  engine::Ref<engine::Text> titleTxt;
  engine::Ref<engine::Image> barImg;

  // Fill = value / 10.
  void SetProgress(float value);
  float Progress() const;
};

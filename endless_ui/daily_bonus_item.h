#pragma once
// DailyBonusItem: one day of the daily bonus row - "Day 3", its prize, an
// icon and a background that lights up on the day offered.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class DailyBonusItem : public engine::Component {
  ENGINE_COMPONENT(DailyBonusItem)
public:
  engine::Ref<engine::Text> dayTextField;
  engine::Ref<engine::Text> prizeTextField;
  engine::Ref<engine::Image> iconImg;
  engine::Ref<engine::Image> bgImg;
};

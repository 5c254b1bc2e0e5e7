#pragma once
// Percentagebar: one mode's progress on the main menu, as the share of its
// levels opened beyond the first ("35%"; a fresh install, where only level
// 1 is open, reads "0%"), with the fill growing from 0 each time it is
// shown.
//
// Progress is counted from the per-level unlock keys of the mode; no
// separate count is stored, so there is nothing to fall out of step.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class Percentagebar : public engine::Component {
  ENGINE_COMPONENT(Percentagebar)
public:
  int modenumber = 1;
  engine::Ref<engine::Image> fillbar;
  engine::Ref<engine::Text> percantagetxt;
  float duration = 0.8f;

  void OnEnable() override;
  void OnDisable() override;

  // The share shown, 0..1.
  float progress() const { return progress_; }

private:
  float progress_ = 0.0f;
};

#pragma once
// The root component of a truck template: at creation it builds the truck
// of its `style` and `colorIndex` (TruckBuilder::BuildParts), and later
// switches the headlights and changes the paint.
//
// Template: {"type": "TruckLook", "style": "Fire", "colorIndex": 1,
//            "headlights": false}

#include <memory>

#include "engine/core/component.h"
#include "career/models/truck_builder.h"

namespace engine {
class Material;
}  // namespace engine



class TruckLook : public engine::Component {
  ENGINE_COMPONENT(TruckLook)
public:
  TruckStyle style = TruckStyle::Delivery;
  int colorIndex = 0;
  bool headlights = false;  // switched on at creation

  // Shows or hides the "Headlights" child (the game may also show and hide
  // that object itself; both read the same state).
  void SetHeadlights(bool on);
  bool headlightsOn() const;
  // Repaints with another palette entry (wrapping like TruckBuilder).
  void SetColorIndex(int index);
  // The paint shared by this truck's painted parts; null before creation.
  engine::Material* paint() const;

  void OnCreate() override;

private:
  bool built_ = false;
};


#pragma once
// On a truck's "Headlights" group: while the group is shown, the truck's
// windows glow softly (cab and saloon lights), whoever shows it, TruckLook
// or the game hiding and showing the group itself.

#include "engine/core/component.h"


class TruckLamps : public engine::Component {
  ENGINE_COMPONENT(TruckLamps)
public:
  void OnEnable() override { Glow(true); }
  void OnDisable() override { Glow(false); }

private:
  void Glow(bool on);
};


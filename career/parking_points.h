#pragma once
// ParkingPoints: a parking target on the route. Driving into it (once: its
// box switches itself off) places and freezes the player as set, and then
// either runs the timed parking fill — the filler bar on screen, after which
// the cut-scene among its event targets plays — or runs its event list and,
// with direct completion, wins the level.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/ui_event.h"

namespace engine {
class GameObject;
}

class ParkingPoints : public engine::Component {
  ENGINE_COMPONENT(ParkingPoints)
public:
  bool isPlaySound = true;
  bool isShowParkingFiller = false;
  bool isDisableControlsOnParkingFiller = false;
  bool isDirectComplete = false;
  bool isKinatic = false;
  bool isChangeposition = false;
  engine::Ref<engine::GameObject> playerTransformPosition;
  engine::UiEventList onTrigerEnter;

  void OnTriggerEnter(engine::Collider* other) override;
  // True once a player parked here.
  bool parked() const { return parked_; }

private:
  bool parked_ = false;
};

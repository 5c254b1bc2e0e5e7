#pragma once
// DeliveryVan: a van parked in a lot's yard that leaves through the lot's
// gate as the player draws near, then goes round the town as traffic. It
// sets off once the gate is on the route (the step before it was reached)
// and the player is within `setOffDistance` but not yet within `giveWay`
// (a truck that close is about to use the driveway: the van lets it pass
// and waits till it is that far off again); its Gateopen comes on then, so
// the gate swings open for it as it pulls out (and stays open: a van never
// shuts it). At the end of `leaveYard` it joins the loop `roundTown` at
// `joinAt` metres and keeps going round.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Path;
}  // namespace engine

class DeliveryVan : public engine::Component {
  ENGINE_COMPONENT(DeliveryVan)
public:
  engine::Ref<engine::GameObject> gate;
  float setOffDistance = 90.0f;
  float giveWay = 50.0f;
  engine::Ref<engine::Path> leaveYard;
  engine::Ref<engine::Path> roundTown;
  float joinAt = 0.0f;

  void OnUpdate() override;
  // Drives off now (what the player's approach does).
  void SetOff();
  bool setOff() const { return setOff_; }
  bool inTown() const { return inTown_; }

private:
  bool setOff_ = false;
  bool inTown_ = false;
};

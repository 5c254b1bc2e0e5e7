#pragma once
// TruckDoor: the passenger door of a truck. Its animator's "open" swings the
// door out on its hinge and "close" shuts it (cut-scenes fire them through
// the player's door animator).

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"

class TruckDoor : public engine::Component {
  ENGINE_COMPONENT(TruckDoor)
public:
  float openAngle = 75.0f;  // degrees about the hinge (y)
  float seconds = 0.5f;

  void OnCreate() override;
  bool isOpen() const { return open_; }

private:
  void Swing(bool open);
  engine::Tween swing_;
  bool open_ = false;
};

#pragma once
// modeSelection: the mode panel's locked and open looks. Career and Endless
// are always open; Rescue, Air Rescue and Night Rescue open together once
// "Mode3" is 1 (written after Career level 4 is won and Next pressed). The
// mode buttons themselves live inside the open looks.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

class modeSelection : public engine::Component {
  ENGINE_COMPONENT(modeSelection)
public:
  engine::Ref<engine::GameObject> airmodeUnlocked;
  engine::Ref<engine::GameObject> airmodeLocked;
  engine::Ref<engine::GameObject> resquemodeUnlocked;
  engine::Ref<engine::GameObject> resquemodelocked;
  engine::Ref<engine::GameObject> nightModeUnlocked;
  engine::Ref<engine::GameObject> nightmodeLocked;

  void OnEnable() override;
};

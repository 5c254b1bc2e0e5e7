#pragma once
// VehiclePicker: the vehicle panel's chooser, until the showroom arrives.
// One card per truck (index = truck number, element 0 not used); the trucks
// owned ("unlockCharcter" + n is 1) can be chosen, the others show their
// lock. The choice goes to constant.CarcurrentPlayer (and its colour set to
// constant.selectedtexurecolor); the panel's Play button goes on from there.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class VehiclePicker : public engine::Component {
  ENGINE_COMPONENT(VehiclePicker)
public:
  std::vector<engine::Ref<engine::GameObject>> vehicles;
  std::vector<engine::Ref<engine::GameObject>> lockedMarkers;
  std::vector<engine::Ref<engine::GameObject>> selectedMarkers;
  std::vector<std::string> vehicleNames;
  std::vector<int> colorIds;
  engine::Ref<engine::Text> nameTxt;

  void OnEnable() override;
  // Button handler: chooses truck n when it is owned.
  void SelectVehicle(int n);

  static bool Owned(int n);

private:
  void Choose(int n);
  void Refresh();
};

/*
 * Lets the player choose among the owned trucks and marks the cards to match. Enabling the panel
 * and pressing an owned card both end in Choose, which writes the shared constants and then has
 * Refresh redraw the locks, selection markers and name. The truck number indexes several parallel
 * lists, which may differ in length.
 */
#include "menu/vehicle_picker.h"

#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "common/constant.h"
#include "common/sound_manager.h"

ENGINE_DEFINE_COMPONENT(VehiclePicker)
void VehiclePicker::Declare(engine::ComponentDecl<VehiclePicker>& d) {
  d.Field("vehicles", &VehiclePicker::vehicles);
  d.Field("lockedMarkers", &VehiclePicker::lockedMarkers);
  d.Field("selectedMarkers", &VehiclePicker::selectedMarkers);
  d.Field("vehicleNames", &VehiclePicker::vehicleNames);
  d.Field("colorIds", &VehiclePicker::colorIds);
  d.Field("nameTxt", &VehiclePicker::nameTxt);
}

namespace {
template <class T>
const T* At(const std::vector<T>& list, int n) {
  // Null outside the list: with 4 entries, 0 to 3 are valid and 4 gives null.
  return n >= 0 && n < static_cast<int>(list.size()) ? &list[static_cast<size_t>(n)] : nullptr;
}
void Show(const std::vector<engine::Ref<engine::GameObject>>& list, int n, bool on) {
  if (const auto* o = At(list, n)) {
    if (engine::GameObject* g = o->get()) g->SetActive(on);
  }
}
}  // namespace

bool VehiclePicker::Owned(int n) { return constant::getSavedInt(constant::unlockCharcter, n) == 1; }

void VehiclePicker::OnEnable() {
  // Keep the truck chosen earlier in this play-through when it is still
  // ours; otherwise the first one, which every player owns.
  Choose(Owned(constant::CarcurrentPlayer) ? constant::CarcurrentPlayer : 1);
}

void VehiclePicker::SelectVehicle(int n) {
  soundManager::ClickIfPresent();
  // A locked truck still clicks but leaves the choice as it was.
  if (Owned(n)) Choose(n);
}

void VehiclePicker::Choose(int n) {
  constant::CarcurrentPlayer = n;
  // A truck without a colour id keeps the colour set earlier.
  if (const int* colour = At(colorIds, n)) constant::selectedtexurecolor = *colour;
  Refresh();
}

void VehiclePicker::Refresh() {
  // The length of vehicles decides how many cards are redrawn: 5 elements cover trucks 1 to 4.
  for (int n = 1; n < static_cast<int>(vehicles.size()); ++n) {
    const bool owned = Owned(n);
    Show(lockedMarkers, n, !owned);
    Show(selectedMarkers, n, n == constant::CarcurrentPlayer);
  }
  if (engine::Text* t = nameTxt.get()) {
    const std::string* name = At(vehicleNames, constant::CarcurrentPlayer);
    t->SetText(name != nullptr ? *name : std::string());
  }
}

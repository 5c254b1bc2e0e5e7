/*
 * Reads one saved value each time the panel is enabled and drives three pairs of locked and
 * unlocked looks from it.
 */
#include "menu/mode_selection.h"

#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "common/constant.h"

ENGINE_DEFINE_COMPONENT(modeSelection)
void modeSelection::Declare(engine::ComponentDecl<modeSelection>& d) {
  d.Field("airmodeUnlocked", &modeSelection::airmodeUnlocked);
  d.Field("airmodeLocked", &modeSelection::airmodeLocked);
  d.Field("resquemodeUnlocked", &modeSelection::resquemodeUnlocked);
  d.Field("resquemodelocked", &modeSelection::resquemodelocked);
  d.Field("nightModeUnlocked", &modeSelection::nightModeUnlocked);
  d.Field("nightmodeLocked", &modeSelection::nightmodeLocked);
}

namespace {
// An unset reference is skipped, so a scene may leave out any of the looks.
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
  if (engine::GameObject* g = o.get()) g->SetActive(on);
}
}  // namespace

void modeSelection::OnEnable() {
  // Any saved value other than 1 leaves the locked looks showing.
  const bool open = constant::getSavedInt(constant::modeName, 3) == 1;
  Show(airmodeUnlocked, open);
  Show(resquemodeUnlocked, open);
  Show(nightModeUnlocked, open);
  Show(airmodeLocked, !open);
  Show(resquemodelocked, !open);
  Show(nightmodeLocked, !open);
}

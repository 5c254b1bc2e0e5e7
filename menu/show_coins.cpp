/*
 * Writes the saved coin total into a text label, on enabling and whenever its showCoins operation
 * is called; without a label it does nothing.
 */
#include "menu/show_coins.h"

#include <string>

#include "engine/core/component_decl.h"
#include "engine/ui/text.h"
#include "common/constant.h"
#include "engine/ui/ui_operations.h"

ENGINE_DEFINE_COMPONENT(ShowCoins)
void ShowCoins::Declare(engine::ComponentDecl<ShowCoins>& d) {
  d.Field("coinsTxt", &ShowCoins::coinsTxt);
  engine::DeclareOperation(d, "showCoins", &ShowCoins::showCoins);
}

void ShowCoins::showCoins() {
  if (engine::Text* t = coinsTxt.get()) t->SetText(std::to_string(constant::getSavedInt(constant::coins)));
}

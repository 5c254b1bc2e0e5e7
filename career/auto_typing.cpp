/*
 * Puts messages into numbered text slots and shows each slot's OK object one frame later. Both
 * SetObjectiveText overloads end in Show, which checks the slot, writes the text and starts the
 * routine for the OK. Enabling the component resets the box: panel hidden, texts empty, OK objects
 * off.
 */
#include "career/auto_typing.h"

#include "career/career_sounds.h"
#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_operations.h"

ENGINE_DEFINE_COMPONENT(AutoTyping)
void AutoTyping::Declare(engine::ComponentDecl<AutoTyping>& d) {
  d.Field("typingtxt", &AutoTyping::typingtxt);
  d.Field("cointaintxt", &AutoTyping::cointaintxt);
  d.Field("typingdelay", &AutoTyping::typingdelay);
  d.Field("ingameMessagePanel", &AutoTyping::ingameMessagePanel);
  d.Field("ok", &AutoTyping::ok);
  engine::DeclareOperation(d, "IngameMessageOkPressed", &AutoTyping::IngameMessageOkPressed);
}

void AutoTyping::OnEnable() {
  if (engine::GameObject* panel = ingameMessagePanel.get()) panel->SetActive(false);
  for (auto& t : cointaintxt) {
    if (engine::Text* text = t.get()) text->SetText("");
  }
  for (auto& o : ok) {
    if (engine::GameObject* obj = o.get()) obj->SetActive(false);
  }
}

void AutoTyping::SetObjectiveText(const std::string& text) { Show(text, 0); }

void AutoTyping::SetObjectiveText(const std::string& text, int slot) {
  if (engine::GameObject* panel = ingameMessagePanel.get()) panel->SetActive(true);
  Show(text, slot);
}

void AutoTyping::Show(const std::string& text, int slot) {
  if (slot < 0 || slot >= static_cast<int>(cointaintxt.size())) {
    // Data names a slot the box does not have: say so instead of crashing.
    engine::Log::Warning("AutoTyping: no text slot " + std::to_string(slot) + " for \"" + text + "\"");
    // A bad slot leaves index and typingtxt as they were.
    return;
  }
  index = slot;
  typingtxt = text;
  if (engine::Text* t = cointaintxt[static_cast<size_t>(slot)].get()) {
    t->SetText("");
    t->SetText(text);  // the whole text at once
  }
  // While this object is inactive the text is still set, but no routine starts and the OK stays as
  // it was.
  if (gameObject()->activeInHierarchy()) StartRoutine(ShowOkNextFrame(slot));
}

// The slot is passed by value, so a later message that changes index does not redirect this
// routine. The ok list has its own length: with three texts and one OK, slot 2 shows its text
// alone.
engine::Routine AutoTyping::ShowOkNextFrame(int slot) {
  co_await engine::NextFrame{};
  if (slot >= 0 && slot < static_cast<int>(ok.size())) {
    if (engine::GameObject* o = ok[static_cast<size_t>(slot)].get()) o->SetActive(true);
  }
}

// Hides only the panel; texts and OK objects keep their state until OnEnable.
void AutoTyping::IngameMessageOkPressed() {
  CareerSounds::Click();
  if (engine::GameObject* panel = ingameMessagePanel.get()) panel->SetActive(false);
}

std::string AutoTyping::SlotText(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(cointaintxt.size())) return {};
  const engine::Text* t = cointaintxt[static_cast<size_t>(slot)].get();
  // Also empty when the slot exists but refers to no Text.
  return t != nullptr ? t->text() : std::string();
}

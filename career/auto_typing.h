#pragma once
// AutoTyping: the level's objective and message box. Slot 0 is the
// objective line; the other slots are messages in a panel with an OK.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class AutoTyping : public engine::Component {
  ENGINE_COMPONENT(AutoTyping)
public:
  std::string typingtxt;
  std::vector<engine::Ref<engine::Text>> cointaintxt;  // the text slots
  float typingdelay = 0.0f;                            // kept for data; unused
  engine::Ref<engine::GameObject> ingameMessagePanel;
  std::vector<engine::Ref<engine::GameObject>> ok;     // one acknowledgement per slot
  int index = 0;

  void OnEnable() override;
  // Slot 0 (the objective line).
  void SetObjectiveText(const std::string& text);
  // A message in slot `slot`, with the message panel shown.
  void SetObjectiveText(const std::string& text, int slot);
  void IngameMessageOkPressed();
  // The text the slot shows now (empty when the slot does not exist).
  std::string SlotText(int slot) const;

private:
  void Show(const std::string& text, int slot);
  engine::Routine ShowOkNextFrame(int slot);
};

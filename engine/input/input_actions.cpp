/*
 * Forwards the static action calls to the ActionMap of the current InputService, which is looked
 * up again on every call, so nothing is cached here. Reads turn a missing service into 0 or false.
 * Writes first ask InputRecording::Admit, then note the call as a small JSON record, and only then
 * touch the map. A refused call is therefore neither noted nor applied, while an admitted one is
 * noted even when no map is there to receive it.
 */
#include "engine/input/input_actions.h"

#include <nlohmann/json.hpp>

#include "engine/core/input_recording.h"

#include <atomic>

#include "engine/base/log.h"
#include "engine/input/input_service.h"

namespace engine {
namespace {

ActionMap* Writable() {
  ActionMap* m = InputActions::Map();
  if (m == nullptr) {
    static std::atomic<bool> warned{false};
    // exchange returns the flag's old value, so just the first dropped write logs, even if several
    // threads arrive together. Null is still returned, so callers must test the result.
    if (!warned.exchange(true)) Log::Warning("Input: no input service; action input is dropped");
  }
  return m;
}

}  // namespace

ActionMap* InputActions::Map() {
  InputService* s = InputService::Current();
  return s != nullptr ? &s->actions() : nullptr;
}

float InputActions::Value(std::string_view action) {
  const ActionMap* m = Map();
  return m != nullptr ? m->Value(action) : 0.0f;
}
bool InputActions::IsPressed(std::string_view action) {
  const ActionMap* m = Map();
  return m != nullptr && m->IsPressed(action);
}
bool InputActions::WentDown(std::string_view action) {
  const ActionMap* m = Map();
  return m != nullptr && m->WentDown(action);
}
bool InputActions::WentUp(std::string_view action) {
  const ActionMap* m = Map();
  return m != nullptr && m->WentUp(action);
}
bool InputActions::Exists(std::string_view action) {
  const ActionMap* m = Map();
  return m != nullptr && m->Has(action);
}

void InputActions::SetVirtual(std::string_view action, VirtualSourceId source, float value) {
  if (!InputRecording::Admit()) return;
  InputRecording::Note({{"k", "virtual"}, {"a", action}, {"s", source}, {"v", value}});
  if (ActionMap* m = Writable()) m->SetVirtual(action, source, value);
}
void InputActions::ReleaseVirtual(VirtualSourceId source) {
  if (!InputRecording::Admit()) return;
  InputRecording::Note({{"k", "unvirtual"}, {"s", source}});
  // Quietly: controls release in OnDisable, also while the engine shuts down.
  if (ActionMap* m = Map()) m->ReleaseVirtual(source);
}
void InputActions::Inject(std::string_view action, float value) {
  if (!InputRecording::Admit()) return;
  InputRecording::Note({{"k", "inject"}, {"a", action}, {"v", value}});
  if (ActionMap* m = Writable()) m->Inject(action, value);
}
void InputActions::Hold(std::string_view action, float value) {
  if (!InputRecording::Admit()) return;
  InputRecording::Note({{"k", "hold"}, {"a", action}, {"v", value}});
  if (ActionMap* m = Writable()) m->Hold(action, value);
}
void InputActions::Release(std::string_view action) {
  if (!InputRecording::Admit()) return;
  InputRecording::Note({{"k", "release"}, {"a", action}});
  if (ActionMap* m = Writable()) m->Release(action);
}
void InputActions::ReleaseAllHolds() {
  if (!InputRecording::Admit()) return;
  InputRecording::Note({{"k", "releaseAll"}});
  // Uses Map instead of Writable: without a service there are no holds to drop, so this neither
  // warns nor uses up the one-time warning.
  if (ActionMap* m = Map()) m->ReleaseAllHolds();
}

}  // namespace engine

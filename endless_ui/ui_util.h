#pragma once
// Small helpers the endless pages share: writing a text or showing an object
// that the scene may have left out (an absent widget is skipped).

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace endless_ui {

inline void SetText(const engine::Ref<engine::Text>& text, std::string value) {
  if (engine::Text* t = text.get()) t->SetText(std::move(value));
}
// Into the text's own buffer, only when it differs (for lines rewritten
// while racing).
inline void SetText(const engine::Ref<engine::Text>& text, const char* value) {
  if (engine::Text* t = text.get(); t != nullptr && t->text() != value) t->CopyText(value);
}

inline void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

template <class C>
void SetShown(const engine::Ref<C>& component, bool shown) {
  if (C* c = component.get()) c->gameObject()->SetActive(shown);
}

inline bool Shown(const engine::GameObject* object) { return object != nullptr && object->activeInHierarchy(); }

}  // namespace endless_ui

#pragma once
// The buttons a finger can press now: shown, interactable and not covered
// by anything drawn over them (the topmost widget at the button's middle is
// the button or a part of it). The panel walks ask it of every screen.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"

inline std::vector<std::string> PressableButtons(engine::Engine& e) {
  std::vector<std::string> out;
  auto* ui = e.GetService<engine::UiSystem>();
  if (ui == nullptr) return out;
  std::vector<engine::Button*> buttons;
  e.FindObjectsOfType(buttons);
  ui->LayoutNow();
  for (engine::Button* b : buttons) {
    if (!b->IsInteractable()) continue;
    const engine::Vector2 p = ui->ScreenPointOf(b->gameObject());
    if (p.x < 0.0f) continue;
    engine::GameObject* hit = ui->RaycastTopmost(p);
    if (hit != nullptr && (hit == b->gameObject() || hit->IsChildOf(b->gameObject()))) {
      out.push_back(b->gameObject()->Path());
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

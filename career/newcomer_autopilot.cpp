#include "career/newcomer_autopilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "career/control_type.h"
#include "career/game_manager.h"
#include "career/player_controller.h"
#include "career/route_marker.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input_actions.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

using engine::GameObject;
using engine::InputActions;

namespace {

constexpr const char* kButtons[] = {"LET'S GO", "START ENGINE", "OK", "GOT IT"};
constexpr int kFinger = 11;

// The label a button shows: its own text or its "Label" child's.
const std::string* LabelOf(const GameObject* o) {
  if (const auto* t = o->GetComponent<engine::Text>()) return &t->text();
  if (const GameObject* label = o->Find("Label")) {
    if (const auto* t = label->GetComponent<engine::Text>()) return &t->text();
  }
  return nullptr;
}

float Clamp1(float v) { return std::clamp(v, -1.0f, 1.0f); }

// A key held at that strength, or let go at 0.
void Hold(const char* action, float value) {
  if (value == 0.0f) {
    InputActions::Release(action);
  } else {
    InputActions::Hold(action, value);
  }
}

}  // namespace

GameObject* NewcomerAutopilot::VisibleButton(engine::Engine& e, const std::string& text) {
  auto* ui = e.GetService<engine::UiSystem>();
  if (ui == nullptr) return nullptr;
  std::vector<engine::Button*> buttons;
  e.FindObjectsOfType(buttons);
  ui->LayoutNow();
  for (engine::Button* b : buttons) {
    if (!b->isActiveAndEnabled() || !b->IsInteractable()) continue;
    const std::string* label = LabelOf(b->gameObject());
    if (label == nullptr || *label != text) continue;
    // On screen and not under anything: a finger there reaches it.
    const engine::Vector2 p = ui->ScreenPointOf(b->gameObject());
    if (p.x < 0.0f) continue;
    GameObject* hit = ui->RaycastTopmost(p);
    if (hit != nullptr && (hit == b->gameObject() || hit->IsChildOf(b->gameObject()))) return b->gameObject();
  }
  return nullptr;
}

bool NewcomerAutopilot::Tap(engine::Engine& e, GameObject* widget) {
  auto* ui = e.GetService<engine::UiSystem>();
  if (ui == nullptr || widget == nullptr || tapCooldown_ > 0) return false;
  upAt_ = ui->ScreenPointOf(widget);
  ui->InjectPointer(kFinger, upAt_, engine::UiPointerPhase::Down);
  pendingUp_ = 2;
  tapCooldown_ = 30;  // a person takes a moment between taps
  return true;
}

void NewcomerAutopilot::Release() {
  for (const char* a : {"Steer", "Throttle", "Brake", "Reverse", "MoveX", "MoveY", "Lift", "Yaw"}) {
    InputActions::Release(a);
  }
}

float NewcomerAutopilot::SideError(const RouteMarker& m) {
  const engine::Vector2 size = m.canvasSize();
  if (!m.atEdge()) return Clamp1((m.point().x - size.x * 0.5f) / (size.x * 0.5f));
  // At the edge the arrow says which way: left, right or (down) behind.
  const float rad = m.arrowDegrees() * 3.14159265f / 180.0f;
  const float x = std::cos(rad);
  return x < 0.0f ? -1.0f : 1.0f;
}

float NewcomerAutopilot::HeightError(const RouteMarker& m) {
  const engine::Vector2 size = m.canvasSize();
  if (m.atEdge()) return Clamp1(std::sin(m.arrowDegrees() * 3.14159265f / 180.0f));
  return Clamp1((m.point().y - size.y * 0.5f) / (size.y * 0.3f));
}

void NewcomerAutopilot::Drive(engine::Engine& e) {
  if (tapCooldown_ > 0) --tapCooldown_;
  if (pendingUp_ > 0 && --pendingUp_ == 0) {
    if (auto* ui = e.GetService<engine::UiSystem>()) ui->InjectPointer(kFinger, upAt_, engine::UiPointerPhase::Up);
    pendingUp_ = -1;
  }
  for (const char* text : kButtons) {
    if (GameObject* b = VisibleButton(e, text)) {
      Release();
      status_ = std::string("pressing ") + text;
      Tap(e, b);
      return;
    }
  }
  GameManager* gm = GameManager::instance();
  PlayerController* player = gm != nullptr ? gm->playerController.get() : nullptr;
  RouteMarker* marker = e.FindObjectOfType<RouteMarker>();
  if (player == nullptr || marker == nullptr || !marker->shown()) {
    Release();
    status_ = "looking for the marker";
    return;
  }
  switch (gm->controltype) {
    case controlType::CarControls: DriveTruck(*marker, player->gameObject()); break;
    case controlType::Thirdperson: Walk(*marker); break;
    case controlType::helicontrols: Fly(*marker); break;
  }
}

void NewcomerAutopilot::DriveTruck(const RouteMarker& m, GameObject* truck) {
  const float dt = engine::Time::deltaTime();
  const auto* body = truck->GetComponent<engine::Rigidbody>();
  const float kmh = body != nullptr ? Vector3G::Dot(body->velocity(), truck->transform().forward()) * 3.6f : 0.0f;
  const float side = SideError(m);
  if (reverseTime_ > 0.0f) {
    // Backing out of a stop against a wall or kerb, the wheel the other way.
    reverseTime_ -= dt;
    status_ = "backing up";
    Hold("Throttle", 0.0f);
    Hold("Reverse", 1.0f);
    Hold("Steer", reverseSteer_);
    return;
  }
  Hold("Reverse", 0.0f);
  const bool behind = m.atEdge() && m.arrowDegrees() < -45.0f && m.arrowDegrees() > -135.0f;
  // Slow for turns, slower still for a stop beside or behind, slowest close in.
  float target = 30.0f - 18.0f * std::fabs(side);
  if (m.atEdge()) target = behind ? 9.0f : 12.0f;
  if (m.metres() < 25.0f) target = std::min(target, 14.0f);
  Hold("Steer", Clamp1(side * 2.0f));
  Hold("Throttle", kmh < target ? 1.0f : 0.0f);
  Hold("Brake", kmh > target + 8.0f ? 1.0f : 0.0f);
  status_ = m.atEdge() ? "turning toward the arrow" : "driving at the marker";
  // Pressing on and not moving: something is in the way.
  if (kmh < 2.0f) {
    stuckTime_ += dt;
  } else {
    stuckTime_ = 0.0f;
  }
  if (stuckTime_ > 1.2f) {
    stuckTime_ = 0.0f;
    reverseTime_ = 1.6f;
    reverseSteer_ = side >= 0.0f ? -1.0f : 1.0f;
  }
}

void NewcomerAutopilot::Walk(const RouteMarker& m) {
  status_ = "walking to the marker";
  if (m.atEdge()) {
    const float rad = m.arrowDegrees() * 3.14159265f / 180.0f;
    Hold("MoveX", Clamp1(std::cos(rad) * 1.5f));
    Hold("MoveY", Clamp1(std::sin(rad) * 1.5f));
    return;
  }
  Hold("MoveX", Clamp1(SideError(m) * 1.5f));
  Hold("MoveY", 1.0f);
}

void NewcomerAutopilot::Fly(const RouteMarker& m) {
  status_ = "flying to the marker";
  const float side = SideError(m);
  Hold("Yaw", Clamp1(side * 1.8f));
  // Up first: a helicopter turns and flies once it is off the ground.
  const float lift = Clamp1(HeightError(m) * 1.5f);
  Hold("Lift", m.atEdge() ? std::max(lift, 0.5f) : lift);
  // Forward once the marker is roughly ahead.
  Hold("MoveY", !m.atEdge() && std::fabs(side) < 0.45f ? 1.0f : 0.0f);
}

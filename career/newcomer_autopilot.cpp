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
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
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

// How far the way ahead is clear in a direction (degrees right of the
// truck's heading), from its nose at a driver's eye: what a driver sees of a
// wall or a fence across the way.
float Clear(const GameObject* truck, float degrees) {
  constexpr float kLook = 30.0f;
  constexpr float kNose = 4.0f;  // from the truck's middle to its bumper, about
  engine::PhysicsWorld* world = engine::PhysicsWorld::Current();
  if (world == nullptr) return kLook;
  Vector3G forward = truck->transform().forward();
  forward.y = 0.0f;
  forward = forward.normalized();
  const Vector3G dir = QuaternionG::AngleAxis(degrees, Vector3G::up) * forward;
  const Vector3G from = truck->transform().position() + Vector3G(0, 1.0f, 0);
  const auto* own = truck->GetComponent<engine::Rigidbody>();
  float nearest = kLook;
  for (const engine::RaycastHit& hit : world->RaycastAll(from, dir, kLook + kNose)) {
    // From the middle the ray starts inside the truck: its own parts do not count.
    if ((own != nullptr && hit.rigidbody == own) || hit.gameObject == truck ||
        (hit.gameObject != nullptr && hit.gameObject->IsChildOf(truck))) {
      continue;
    }
    nearest = std::min(nearest, std::max(hit.distance - kNose, 0.0f));
  }
  return nearest;
}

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

// Where the marker sits across the screen: it slides along its band under
// the stop, and goes to a side edge for a stop behind.
float NewcomerAutopilot::SideError(const RouteMarker& m) {
  const engine::Vector2 size = m.canvasSize();
  return Clamp1((m.point().x - size.x * 0.5f) / (size.x * 0.4f));
}

bool NewcomerAutopilot::Behind(const RouteMarker& m) {
  return m.atEdge() && std::fabs(std::sin(m.arrowDegrees() * 3.14159265f / 180.0f)) < 0.05f;
}

// Whether the arrow points up or down at the stop (above or below the view's
// middle).
float NewcomerAutopilot::HeightError(const RouteMarker& m) {
  if (!m.atEdge()) return 0.0f;
  return Clamp1(std::sin(m.arrowDegrees() * 3.14159265f / 180.0f) * 1.5f);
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
    case controlType::helicontrols: Fly(*marker, player->gameObject()); break;
  }
}

void NewcomerAutopilot::DriveTruck(const RouteMarker& m, GameObject* truck) {
  const float dt = engine::Time::deltaTime();
  const auto* body = truck->GetComponent<engine::Rigidbody>();
  const float kmh = body != nullptr ? Vector3G::Dot(body->velocity(), truck->transform().forward()) * 3.6f : 0.0f;
  float side = SideError(m);
  // Looking where it means to go: a wall or a fence there, and it takes the
  // clearest way near it instead (a driver sees the gap in a fence).
  const float wanted = Clamp1(side * 2.0f) * 40.0f;
  if (Clear(truck, wanted) < 10.0f) {
    float best = wanted, bestScore = -1e9f;
    for (float a : {-60.0f, -40.0f, -20.0f, 0.0f, 20.0f, 40.0f, 60.0f}) {
      const float score = Clear(truck, a) - std::fabs(a - wanted) * 0.08f;
      if (score > bestScore) {
        bestScore = score;
        best = a;
      }
    }
    side = best / 80.0f;
  }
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
  // Slow for turns and close in.
  float target = 30.0f - 18.0f * std::fabs(side);
  if (m.metres() < 25.0f) target = std::min(target, 14.0f);
  Hold("Steer", Clamp1(side * 2.0f));
  Hold("Throttle", kmh < target ? 1.0f : 0.0f);
  Hold("Brake", kmh > target + 8.0f ? 1.0f : 0.0f);
  status_ = std::fabs(side) > 0.5f ? "turning toward the arrow" : "driving at the marker";
  // Pressing on and not moving: something is in the way.
  if (kmh < 2.0f) {
    stuckTime_ += dt;
  } else {
    stuckTime_ = 0.0f;
  }
  if (stuckTime_ > 1.2f) {
    stuckTime_ = 0.0f;
    reverseTime_ = 3.0f;  // far enough back to turn the nose round
    reverseSteer_ = side >= 0.0f ? -1.0f : 1.0f;
  }
}

void NewcomerAutopilot::Walk(const RouteMarker& m) {
  // The stick moves the walker the way the view looks: toward the marker
  // ahead, and back toward the camera for a stop behind (the arrow at a
  // side edge pointing straight out).
  if (Behind(m)) {
    status_ = "walking back toward the arrow";
    Hold("MoveX", std::cos(m.arrowDegrees() * 3.14159265f / 180.0f) > 0.0f ? 0.6f : -0.6f);
    Hold("MoveY", -1.0f);
    return;
  }
  status_ = "walking to the marker";
  Hold("MoveX", Clamp1(SideError(m) * 1.5f));
  Hold("MoveY", 1.0f);
}

void NewcomerAutopilot::Fly(const RouteMarker& m, GameObject* heli) {
  status_ = "flying to the marker";
  const float side = SideError(m);
  Hold("Yaw", Clamp1(side * 1.8f));
  // Up first: off the ground before anything else; then up or down as the
  // arrow points, forward once the marker is roughly ahead.
  const bool onGround = heli != nullptr && heli->transform().position().y < 4.0f;
  Hold("Lift", onGround ? 1.0f : HeightError(m));
  Hold("MoveY", !onGround && std::fabs(side) < 0.45f ? 1.0f : 0.0f);
}

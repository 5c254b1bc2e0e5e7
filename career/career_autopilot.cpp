#include "career/career_autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "career/city/city_layout.h"
#include "career/door_handler.h"
#include "engine/base/log.h"
#include "career/game_manager.h"
#include "career/game_playscript.h"
#include "career/fire_controls.h"
#include "career/level_controller.h"
#include "career/lift_controller.h"
#include "career/player_controller.h"
#include "career/route_step.h"
#include "engine/character/orbit_camera.h"
#include "engine/core/engine.h"
#include "engine/helicopter/heli_checkpoint.h"
#include "engine/helicopter/heli_course.h"
#include "engine/helicopter/helicopter_controller.h"
#include "engine/input/input_actions.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "engine/vehicle/vehicle_controller.h"
#include "math/mathg.h"

using engine::GameObject;
using engine::InputActions;

namespace {

// Target speeds in km/h, compared with VehicleController::speedKmh() in DriveTruck: open road,
// corners, and the last metres before a finish.
constexpr float kCruiseKmh = 34.0f;
constexpr float kCornerKmh = 16.0f;
constexpr float kApproachKmh = 10.0f;

// Distance on the ground plane. Height is left out so that a goal above or below the vehicle still
// counts as reached when it is level with it in x and z.
float Flat(const Vector3G& a, const Vector3G& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Signed angle (degrees) from the object's forward to the point, right positive.
float BearingTo(const GameObject* o, const Vector3G& p) {
  // In local space z is forward and x is right, so a point at (1, 0, 1) gives 45 degrees and one
  // at (-1, 0, 0) gives -90.
  const Vector3G local = o->transform().InverseTransformPoint(p);
  return std::atan2(local.x, local.z) * MathG::ToDegrees;
}

// The first route step that is showing and not yet reached; with
// `hazard`, the first fail zone instead.
RouteStep* CurrentStep(bool hazard) {
  GameManager* gm = GameManager::instance();
  LevelController* level = gm != nullptr ? gm->currentlevel.get() : nullptr;
  if (level == nullptr) return nullptr;
  std::vector<RouteStep*> steps;
  level->gameObject()->GetComponentsInChildren<RouteStep>(steps, false);
  RouteStep* best = nullptr;
  for (RouteStep* s : steps) {
    if (s->reached() || s->hazard != hazard) continue;
    if (best == nullptr || s->index < best->index) best = s;
  }
  return best;
}

// The way along the roads from `start` to `goal` that never turns back on
// itself at a node (a truck cannot turn on the spot; it goes round the
// block instead): a shortest path over (node, node it came from) pairs.
// `cameFrom` is the node the truck is driving away from (-1: either way).
// Empty when there is no such way.
std::vector<int> RouteWithoutTurningBack(const CityLayout& city, int cameFrom, int start, int goal) {
  const auto& nodes = city.nodes();
  const auto& edges = city.edges();
  struct State {
    int node, from;
  };
  std::vector<State> states;
  std::vector<float> cost;
  std::vector<int> back;
  std::vector<bool> done;
  auto find = [&](int node, int from) {
    for (size_t i = 0; i < states.size(); ++i) {
      if (states[i].node == node && states[i].from == from) return static_cast<int>(i);
    }
    states.push_back({node, from});
    cost.push_back(1e30f);
    back.push_back(-1);
    done.push_back(false);
    return static_cast<int>(states.size() - 1);
  };
  cost[static_cast<size_t>(find(start, cameFrom))] = 0.0f;
  for (;;) {
    int best = -1;
    for (size_t i = 0; i < states.size(); ++i) {
      if (!done[i] && cost[i] < 1e29f && (best < 0 || cost[i] < cost[static_cast<size_t>(best)])) best = static_cast<int>(i);
    }
    if (best < 0) return {};
    done[static_cast<size_t>(best)] = true;
    const State s = states[static_cast<size_t>(best)];
    if (s.node == goal) {
      std::vector<int> path;
      for (int i = best; i >= 0; i = back[static_cast<size_t>(i)]) path.insert(path.begin(), states[static_cast<size_t>(i)].node);
      return path;
    }
    for (int e : nodes[static_cast<size_t>(s.node)].edges) {
      const CityEdge& edge = edges[static_cast<size_t>(e)];
      const int next = edge.Other(s.node);
      if (next == s.from) continue;  // straight back the way it came
      const int i = find(next, s.node);
      const float c = cost[static_cast<size_t>(best)] + edge.length;
      if (c < cost[static_cast<size_t>(i)]) {
        cost[static_cast<size_t>(i)] = c;
        back[static_cast<size_t>(i)] = best;
      }
    }
  }
}

// The fire of a fire step that burns now (they come one after another).
FireControls* BurningFire(RouteStep* step) {
  std::vector<FireControls*> fires;
  step->gameObject()->GetComponentsInChildren<FireControls>(fires, false);
  for (FireControls* f : fires) {
    if (!f->isFire) return f;
  }
  return nullptr;
}

// Whether the level has a step of that kind anywhere (shown or not yet).
bool LevelHas(const char* kind) {
  GameManager* gm = GameManager::instance();
  LevelController* level = gm != nullptr ? gm->currentlevel.get() : nullptr;
  if (level == nullptr) return false;
  std::vector<RouteStep*> steps;
  level->gameObject()->GetComponentsInChildren<RouteStep>(steps, true);
  for (RouteStep* s : steps) {
    if (s->kind == kind) return true;
  }
  return false;
}

// Whether something other than the player (a van leaving its yard) has
// opened one of the level's gates.
bool AGateWasOpenedForAnother() {
  GameManager* gm = GameManager::instance();
  LevelController* level = gm != nullptr ? gm->currentlevel.get() : nullptr;
  if (level == nullptr) return false;
  std::vector<Gateopen*> openers;
  level->gameObject()->GetComponentsInChildren<Gateopen>(openers, true);
  for (const Gateopen* o : openers) {
    if (o->enterGate) return true;
  }
  return false;
}

}  // namespace

bool CareerAutopilot::SomeoneOpenedAGate() {
  // Looked for twice a second (the level has many objects).
  if (gateOpenerSeen_ || ++gateLookFrames_ < 30) return false;
  gateLookFrames_ = 0;
  gateOpenerSeen_ = AGateWasOpenedForAnother();
  return gateOpenerSeen_;
}

void CareerAutopilot::Meet(const std::string& kind) {
  if (std::find(kinds_.begin(), kinds_.end(), kind) == kinds_.end()) kinds_.push_back(kind);
}

void CareerAutopilot::HoldButton(engine::Engine& e, GameObject* widget, bool down, int finger) {
  auto* ui = e.GetService<engine::UiSystem>();
  int& held = heldFinger_[finger];
  if (ui == nullptr) return;
  if (down && held == 0 && widget != nullptr && widget->activeInHierarchy()) {
    ui->LayoutNow();
    const engine::Vector2 p = ui->ScreenPointOf(widget);
    ui->InjectPointer(20 + finger, p, engine::UiPointerPhase::Down);
    held = 1;
    heldAt_[finger] = p;
  } else if (!down && held != 0) {
    ui->InjectPointer(20 + finger, heldAt_[finger], engine::UiPointerPhase::Up);
    held = 0;
  }
}

void CareerAutopilot::Release() {
  for (const char* a : {"Steer", "Throttle", "Brake", "MoveX", "MoveY", "Lift", "Yaw", "CameraX", "CameraY"}) {
    InputActions::Release(a);
  }
}

// Sends only the press; Drive sends the matching release at the stored point two calls later. The
// cooldown of 20 is counted down at the top of Drive, so a button that stays on screen is tapped
// again on the 20th call after this one, not every frame. Returns false when nothing was pressed.
bool CareerAutopilot::Tap(engine::Engine& e, GameObject* widget) {
  auto* ui = e.GetService<engine::UiSystem>();
  if (ui == nullptr || widget == nullptr || !widget->activeInHierarchy() || tapCooldown_ > 0) return false;
  // The layout is brought up to date first, because the screen point is read from it.
  ui->LayoutNow();
  const engine::Vector2 p = ui->ScreenPointOf(widget);
  ui->InjectPointer(7, p, engine::UiPointerPhase::Down);
  pendingUp_ = 2;
  upX_ = p.x;
  upY_ = p.y;
  tapCooldown_ = 20;
  return true;
}

void CareerAutopilot::Drive(engine::Engine& e) {
  if (tapCooldown_ > 0) --tapCooldown_;
  if (pendingUp_ > 0 && --pendingUp_ == 0) {
    if (auto* ui = e.GetService<engine::UiSystem>()) {
      ui->InjectPointer(7, engine::Vector2(upX_, upY_), engine::UiPointerPhase::Up);
    }
    pendingUp_ = -1;
  }
  GamePlayscript* gp = GamePlayscript::instance();
  GameManager* gm = GameManager::instance();
  if (gp == nullptr || gm == nullptr) {
    status_ = "waiting for the level";
    return;
  }
  if (gp->once) {
    result_ = gp->levelCompletePanel && gp->levelCompletePanel->activeInHierarchy() ? Result::Won : Result::Failed;
    status_ = result_ == Result::Won ? "won" : "failed";
    Release();
    return;
  }
  if (gp->startPanel && gp->startPanel->activeInHierarchy()) {
    status_ = "pressing OK";
    Tap(e, gp->startPanel->Find("Card/Ok"));
    return;
  }
  if (gp->innerPanel) {
    if (GameObject* start = gp->innerPanel->Find("EngineStart"); start != nullptr && start->activeInHierarchy()) {
      status_ = "starting the engine";
      Tap(e, start);
      return;
    }
  }
  if (gp->tutPanel && gp->tutPanel->activeInHierarchy()) {
    status_ = "reading the tip";
    Tap(e, gp->tutPanel->Find("Card/Ok"));
    return;
  }
  // Buckle up before the seat-belt check, as a careful driver would.
  if (!beltTried_ && !gp->isSealtBelt && gp->sealtbelt && LevelHas("seatbelt")) {
    if (Tap(e, gp->sealtbelt->gameObject())) beltTried_ = true;
    return;
  }
  if (gp->cutSceneActiveimages && gp->cutSceneActiveimages->activeInHierarchy()) Meet("cutscene");
  PlayerController* pc = gm->playerController.get();
  RouteStep* step = intoFailZone ? CurrentStep(true) : nullptr;
  if (step == nullptr) step = CurrentStep(false);
  if (pc == nullptr || step == nullptr || !pc->gameObject()->activeInHierarchy()) {
    status_ = "no step to go to";
    Release();
    return;
  }
  Meet(step->kind);
  if (SomeoneOpenedAGate()) Meet("gateopen");
  GameObject* player = pc->gameObject();
  if (BasketWork(e, step)) return;
  if (pc->frozen() && gm->controltype == controlType::CarControls) {
    // Held by the level (a parking fill, a cut-scene): wait for it.
    status_ = "waiting at " + step->gameObject()->name();
    Release();
    return;
  }
  Vector3G goal = step->goal ? step->goal->transform().position() : step->transform().position();
  if (step->kind == "ring") {
    if (auto* course = step->GetComponent<engine::HeliCourse>()) {
      if (engine::HeliCheckpoint* ring = course->current()) goal = ring->transform().position();
    }
  }
  const bool finish = step->kind == "finish" || step->kind == "parking" || step->kind == "gate" || step->hazard;
  switch (gm->controltype) {
    case controlType::CarControls:
      status_ = "driving to " + step->gameObject()->name();
      approach_ = step->approach ? step->approach->transform().position() : goal;
      haveApproach_ = static_cast<bool>(step->approach);
      haveGate_ = false;
      haveAlign_ = false;
      if (step->approach) {
        if (GameObject* gate = step->approach->Find("Gate")) {
          gate_ = gate->transform().position();
          haveGate_ = true;
        }
        if (step->kind == "parking" && city_) {
          // A bay in a lot is entered nose first, from straight behind it:
          // the cars parked beside it leave no room to cut in at an angle
          // (when the lot has that room before the bay).
          align_ = goal - step->transform().forward() * 7.0f;
          for (const CityLandmark& l : city_->landmarks()) {
            if (l.lot.Contains(goal) && l.lot.Contains(align_)) haveAlign_ = true;
          }
        }
      }
      DriveTruck(e, player, goal, finish);
      break;
    case controlType::Thirdperson:
      status_ = "walking to " + step->gameObject()->name();
      Walk(e, player, goal);
      break;
    case controlType::helicontrols:
      if (step->kind == "fire") {
        BombRun(e, player, step);
        break;
      }
      status_ = "flying to " + step->gameObject()->name();
      Fly(e, player, goal, finish);
      break;
  }
}

void CareerAutopilot::BombRun(engine::Engine& e, GameObject* heli, RouteStep* step) {
  FireControls* fire = BurningFire(step);
  GamePlayscript* gp = GamePlayscript::instance();
  GameObject* drop = gp != nullptr ? gp->heliFirebutton.get() : nullptr;
  GameObject* launcher = heli->Find("Launcher");
  if (fire == nullptr || launcher == nullptr) {
    // Between two fires (the bar's wait): hold the hover.
    status_ = "waiting for the next fire";
    InputActions::Hold("MoveY", 0.0f);
    InputActions::Hold("Yaw", 0.0f);
    InputActions::Hold("Lift", 0.0f);
    return;
  }
  // The bombs fall straight down from the launcher: bring it over the fire,
  // high enough to clear the roof's edge.
  const Vector3G target = fire->transform().position();
  const Vector3G body = heli->transform().position(), from = launcher->transform().position();
  Vector3G over = target + (body - from);
  over.y = target.y + 9.0f;
  const float off = Flat(from, target);
  if (off > 5.0f) {
    status_ = "flying over " + fire->gameObject()->name();
    Fly(e, heli, over, false);
    return;
  }
  // Close by: fine steps forward and back along the heading; turn only while
  // the fire lies well to one side (the screen's stick has no sideways push).
  const Vector3G local = heli->transform().InverseTransformPoint(over);
  const float bearing = std::atan2(local.x, local.z) * MathG::ToDegrees;
  const bool turn = std::fabs(bearing) > 20.0f && off > 1.5f;
  InputActions::Hold("Yaw", turn ? std::clamp(bearing / 25.0f, -1.0f, 1.0f) : 0.0f);
  InputActions::Hold("MoveY", std::clamp(local.z * 0.08f, -0.35f, 0.35f));
  InputActions::Hold("Lift", std::clamp((over.y - body.y) * 0.35f, -1.0f, 1.0f));
  status_ = "hovering over " + fire->gameObject()->name();
  if (off < 1.4f && drop != nullptr && drop->activeInHierarchy()) {
    if (Tap(e, drop)) {
      Meet("heliFire");
      status_ = "dropping water on " + fire->gameObject()->name();
    }
  }
}

bool CareerAutopilot::BasketWork(engine::Engine& e, RouteStep* step) {
  GamePlayscript* gp = GamePlayscript::instance();
  GameManager* gm = GameManager::instance();
  engine::GameObject* controls = gp != nullptr ? gp->FireFighterControls.get() : nullptr;
  const bool inBasket = controls != nullptr && controls->activeInHierarchy() && gm->controltype == controlType::Thirdperson;
  if (!inBasket || (step->kind != "ladder" && step->kind != "fire")) {
    HoldButton(e, nullptr, false, 0);
    HoldButton(e, nullptr, false, 1);
    return false;
  }
  InputActions::Hold("MoveX", 0.0f);
  InputActions::Hold("MoveY", 0.0f);
  LiftController* lift = gm->liftcontroller.get();
  if (step->kind == "ladder") {
    status_ = "raising the ladder";
    HoldButton(e, controls->Find("LadderUp"), lift == nullptr || !lift->fullyRaised(), 0);
    return true;
  }
  HoldButton(e, nullptr, false, 0);
  FireControls* fire = BurningFire(step);
  PlayerController* pc = gm->playerController.get();
  engine::GameObject* nozzle = pc != nullptr ? pc->fireParticles.get() : nullptr;
  if (fire == nullptr || nozzle == nullptr || !gm->tpsCamera) {
    status_ = "waiting for the next fire";
    HoldButton(e, nullptr, false, 1);
    return true;
  }
  // Turn the view (the look pad's actions) until the jet's line meets the
  // fire, then hold the water on it.
  const Vector3G want = fire->transform().position() + Vector3G(0, 0.6f, 0) - nozzle->transform().position();
  const Vector3G have = gm->tpsCamera->transform().forward();
  const float wantYaw = std::atan2(want.x, want.z) * MathG::ToDegrees;
  const float haveYaw = std::atan2(have.x, have.z) * MathG::ToDegrees;
  float yawError = std::fmod(wantYaw - haveYaw + 540.0f, 360.0f) - 180.0f;
  const float wantPitch = -std::atan2(want.y, std::hypot(want.x, want.z)) * MathG::ToDegrees;
  const float havePitch = -std::atan2(have.y, std::hypot(have.x, have.z)) * MathG::ToDegrees;
  const float pitchError = wantPitch - havePitch;
  InputActions::Hold("CameraX", std::clamp(yawError / 8.0f, -1.0f, 1.0f));
  InputActions::Hold("CameraY", std::clamp(-pitchError / 5.0f, -1.0f, 1.0f));
  const bool onTarget = std::fabs(yawError) < 5.0f && std::fabs(pitchError) < 5.0f;
  if (std::getenv("AUTOPILOT_DEBUG") != nullptr && ++debugFrames_ % 60 == 0) {
    char buf[200];
    const Vector3G n = nozzle->transform().position(), f = fire->transform().position();
    std::snprintf(buf, sizeof buf, "autopilot aim: yaw %.0f->%.0f pitch %.0f->%.0f nozzle (%.1f %.1f %.1f) fire (%.1f %.1f %.1f)",
                  haveYaw, wantYaw, havePitch, wantPitch, n.x, n.y, n.z, f.x, f.y, f.z);
    engine::Log::Info(buf);
  }
  status_ = onTarget ? "spraying " + fire->gameObject()->name() : "aiming at " + fire->gameObject()->name();
  HoldButton(e, controls->Find("Water"), onTarget || heldFinger_[1] != 0, 1);
  return true;
}

int CareerAutopilot::NodeAhead(const Vector3G& from) const {
  // Start from a node in front of the truck: a route that begins behind it
  // asks for a turn on the spot, which a truck cannot make.
  int best = -1;
  float bestDistance = 1e9f;
  for (size_t i = 0; i < city_->nodes().size(); ++i) {
    const Vector3G p = city_->nodes()[i].position;
    const Vector3G d = p - from;
    // The dot product with heading_ is the distance in front of the truck, so DriveTruck must set
    // heading_ before planning. Heading along +z from the origin, a node at (3, 5) is 5 ahead and
    // qualifies, while one at (10, 2) is only 2 ahead and is skipped. If no node qualifies, the
    // nearest one in any direction is used.
    const float ahead = d.x * heading_.x + d.z * heading_.z;
    const float dist = std::hypot(d.x, d.z);
    if (ahead < 4.0f || dist > 70.0f) continue;
    if (dist < bestDistance) {
      bestDistance = dist;
      best = static_cast<int>(i);
    }
  }
  return best >= 0 ? best : city_->NearestNode(from);
}

int CareerAutopilot::NodeBehind(int ahead) const {
  // The neighbour of the node ahead that the truck is coming from: the one
  // that lies back along its heading.
  if (ahead < 0) return -1;
  const CityNode& a = city_->nodes()[static_cast<size_t>(ahead)];
  int best = -1;
  float bestDot = 0.7f;
  for (int e : a.edges) {
    const int n = city_->edges()[static_cast<size_t>(e)].Other(ahead);
    Vector3G d = city_->nodes()[static_cast<size_t>(n)].position - a.position;
    d.y = 0;
    if (d.sqrMagnitude() < 1e-6f) continue;
    d.Normalize();
    const float dot = -(d.x * heading_.x + d.z * heading_.z);
    if (dot > bestDot) {
      bestDot = dot;
      best = n;
    }
  }
  return best;
}

void CareerAutopilot::PlanRoute(const Vector3G& from, const Vector3G& goal) {
  route_.clear();
  routeIndex_ = 0;
  routeGoal_ = goal;
  haveRoute_ = true;
  // Along the roads to the node by the goal (or by the entrance of the lot
  // it lies in), then straight in.
  const Vector3G roadEnd = haveApproach_ ? approach_ : goal;
  if (city_) {
    int a = -1;
    // Parked in a lot (after a bay inside it) with the goal elsewhere: out by
    // the driveway first; the nodes ahead of a truck facing into the lot lie
    // behind its buildings.
    for (const CityLandmark& l : city_->landmarks()) {
      if (!l.lot.Contains(from) || l.lot.Contains(goal)) continue;
      route_.push_back(city_->LandmarkPoint(l, l.lotCenterU, 3.0f));
      route_.push_back(city_->LandmarkPoint(l, l.lotCenterU, -(city_->pavementWidth() + city_->laneOffset())));
      a = l.stopNode;
      break;
    }
    int behind = -1;
    if (a < 0) {
      a = NodeAhead(from);
      behind = NodeBehind(a);
    }
    const int b = city_->NearestNode(roadEnd);
    if (a >= 0 && b >= 0 && a != b) {
      const std::vector<int> nodes = RouteWithoutTurningBack(*city_, behind, a, b);
      const std::vector<Vector3G> road =
          nodes.size() >= 2 ? city_->LanePath(nodes, false) : city_->ShortestRoute(a, b).points;
      route_.insert(route_.end(), road.begin(), road.end());
    }
  }
  if (haveApproach_) route_.push_back(approach_);
  if (haveGate_) route_.push_back(gate_);
  if (haveAlign_) route_.push_back(align_);
  route_.push_back(goal);
  // AUTOPILOT_DEBUG=1 prints each plan: where a level's route goes wrong.
  if (std::getenv("AUTOPILOT_DEBUG") != nullptr) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "autopilot plan from (%.1f %.1f):", from.x, from.z);
    std::string line = buf;
    for (const Vector3G& q : route_) {
      std::snprintf(buf, sizeof buf, " (%.0f %.0f)", q.x, q.z);
      line += buf;
    }
    engine::Log::Info(line);
  }
}

void CareerAutopilot::DriveTruck(engine::Engine& e, GameObject* truck, const Vector3G& goal, bool finish) {
  if (!city_) {
    std::string error;
    city_ = CityLayout::Shared(e.DataPath("city/city.json"), error);
  }
  const Vector3G p = truck->transform().position();
  heading_ = truck->transform().forward();
  if (!haveRoute_ || Flat(routeGoal_, goal) > 0.5f) PlanRoute(p, goal);
  if (haveApproach_ && haveGate_ && Flat(p, goal) < 30.0f && routeIndex_ + 1 < route_.size() &&
      Flat(p, approach_) > Flat(gate_, approach_) + 2.0f && !city_->OnRoad(p, 1.0f)) {
    // Already past the lot's entrance (through a gate step): on to the bay,
    // not back out to the road.
    route_.clear();
    if (haveAlign_) route_.push_back(align_);
    route_.push_back(goal);
    routeIndex_ = 0;
  }
  // Skip points already passed or close by.
  while (routeIndex_ + 1 < route_.size() && Flat(p, route_[routeIndex_]) < 6.0f) ++routeIndex_;
  // Pure pursuit: aim at a point a little ahead along the route.
  Vector3G aim = route_[routeIndex_];
  if (routeIndex_ + 1 < route_.size() && Flat(p, aim) < 9.0f) aim = route_[routeIndex_ + 1];
  const float bearing = BearingTo(truck, aim);
  auto* vehicle = truck->GetComponent<engine::VehicleController>();
  const float speed = vehicle != nullptr ? vehicle->speedKmh() : 0.0f;
  const float toGoal = Flat(p, goal);

  // Slow for corners ahead and for the last metres.
  float target = kCruiseKmh;
  if (std::fabs(bearing) > 25.0f) target = kCornerKmh;
  if (routeIndex_ + 1 < route_.size()) {
    const Vector3G a = route_[routeIndex_], b = route_[routeIndex_ + 1];
    const Vector3G in = a - p, out = b - a;
    const float turn = std::fabs(Vector3G::Angle(Vector3G(in.x, 0, in.z), Vector3G(out.x, 0, out.z)));
    if (turn > 35.0f && Flat(p, a) < 18.0f) target = kCornerKmh;
  }
  if (toGoal < (finish ? 25.0f : 12.0f)) target = std::min(target, finish ? kApproachKmh : kCornerKmh);

  // Stuck against something: back off with the wheels turned the other way.
  if (reverseTime_ > 0.0f) {
    reverseTime_ -= engine::Time::deltaTime();
    InputActions::Hold("Throttle", 0.0f);
    InputActions::Hold("Brake", 1.0f);
    InputActions::Hold("Steer", bearing > 0 ? -1.0f : 1.0f);
    return;
  }
  stuckTime_ = speed < 1.5f ? stuckTime_ + engine::Time::deltaTime() : 0.0f;
  if (std::getenv("AUTOPILOT_DEBUG") != nullptr && stuckTime_ > 2.4f) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "autopilot stuck at (%.1f %.1f) heading (%.2f %.2f) bearing %.0f speed %.1f aim (%.0f %.0f) frozen %d", p.x, p.z, heading_.x, heading_.z, bearing, speed, aim.x, aim.z, truck->GetComponent<PlayerController>() ? truck->GetComponent<PlayerController>()->frozen() : -1);
    engine::Log::Info(buf);
  }
  if (stuckTime_ > 2.5f) {
    stuckTime_ = 0.0f;
    reverseTime_ = 1.6f;
    haveRoute_ = false;  // plan again from where it ends up
    return;
  }
  InputActions::Hold("Steer", std::clamp(bearing / 30.0f, -1.0f, 1.0f));
  if (speed < target) {
    InputActions::Hold("Throttle", std::clamp((target - speed) / 10.0f + 0.35f, 0.0f, 1.0f));
    InputActions::Hold("Brake", 0.0f);
  } else {
    InputActions::Hold("Throttle", 0.0f);
    InputActions::Hold("Brake", speed > target + 6.0f ? 0.6f : 0.0f);
  }
}

void CareerAutopilot::Walk(engine::Engine& e, GameObject* person, const Vector3G& goal) {
  // Moves are camera-relative: turn the wish into the camera's frame.
  Vector3G dir = goal - person->transform().position();
  dir.y = 0;
  const float dist = dir.magnitude();
  // Standing on the goal gives a zero vector, which is left undivided and produces no movement.
  if (dist > 1e-3f) dir = dir / dist;
  Vector3G camForward(0, 0, 1), camRight(1, 0, 0);
  GameManager* gm = GameManager::instance();
  if (gm != nullptr && gm->tpsCamera) {
    camForward = gm->tpsCamera->transform().forward();
    camForward.y = 0;
    if (camForward.sqrMagnitude() > 1e-6f) camForward.Normalize();
    // The forward vector turned a quarter to the right. With the camera facing +x, right is -z, so
    // a goal towards +z becomes MoveX -1 and MoveY 0.
    camRight = Vector3G(camForward.z, 0, -camForward.x);
  }
  const float push = dist > 1.0f ? 1.0f : 0.4f;
  InputActions::Hold("MoveY", Vector3G::Dot(dir, camForward) * push);
  InputActions::Hold("MoveX", Vector3G::Dot(dir, camRight) * push);
  (void)e;
}

void CareerAutopilot::Fly(engine::Engine& e, GameObject* heli, const Vector3G& goal, bool land) {
  if (!city_) {
    std::string error;
    city_ = CityLayout::Shared(e.DataPath("city/city.json"), error);
    roofs_ = 0.0f;
    if (city_) {
      for (const CityBuilding& b : city_->buildings()) roofs_ = std::max(roofs_, b.top());
    }
  }
  auto* h = heli->GetComponent<engine::HelicopterController>();
  const Vector3G p = heli->transform().position();
  const float dist = Flat(p, goal);
  // Over the roofs on the way; down to the ring (over its road) or the pad
  // only when above it.
  const float safe = roofs_ + 8.0f;
  // With roofs_ at 30 and a ring at height 12, it flies at 38 until 14 m away and then comes down
  // to 12.
  float wantY = dist > 14.0f ? std::max(safe, goal.y) : goal.y;
  // Aiming 2 m below the pad keeps the lift at -0.7 when level with it, so the helicopter goes on
  // pressing down instead of hovering.
  if (land && dist < 5.0f) wantY = goal.y - 2.0f;
  const float lift = std::clamp((wantY - p.y) * 0.35f, -1.0f, 1.0f);
  const float bearing = h != nullptr ? BearingTo(heli, goal) : 0.0f;
  InputActions::Hold("Lift", lift);
  InputActions::Hold("Yaw", std::clamp(bearing / 25.0f, -1.0f, 1.0f));
  // Forward speed fades as the nose points away: 20 degrees off gives half, 40 or more gives none,
  // so it turns before it flies on.
  const float aligned = std::clamp(1.0f - std::fabs(bearing) / 40.0f, 0.0f, 1.0f);
  // Climb before crossing the roofs; slow down over the goal.
  const bool climbing = dist > 14.0f && p.y < safe - 3.0f;
  // From 12 m the push drops to at most 0.35 and within 2 m it is zero, leaving only lift and yaw.
  const float forward = climbing ? 0.0f : dist > 12.0f ? aligned : dist > 2.0f ? 0.35f * aligned : 0.0f;
  InputActions::Hold("MoveY", forward);
  (void)e;
}

// Street tasks of a level: traffic going round the blocks, and passengers
// picked up at or dropped off at a kerb.

#include "career/level_task_steps.h"

#include <algorithm>
#include <cmath>

#include "career/city/city_layout.h"
#include "career/cut_scene_controller.h"
#include "career/delivery_van.h"
#include "career/door_handler.h"
#include "career/level_script.h"
#include "career/envirnment_controller.h"
#include "career/level_small_parts.h"
#include "career/level_step_parts.h"
#include "career/parking_points.h"
#include "career/passanger_move.h"
#include "career/route_step.h"
#include "career/traffic_controller.h"
#include "common/vehicle_bodies.h"
#include "engine/base/log.h"
#include "engine/character/animator.h"
#include "engine/core/engine.h"
#include "engine/path/path.h"
#include "engine/path/path_follower.h"
#include "engine/path/wheel_spinner.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;
using namespace level_step_parts;

namespace {

const unsigned kCarColours[] = {0x2D6CC0, 0xE9C46A, 0x2A9D8F, 0xE76F51, 0x8D99AE, 0x6D597A};

// A vehicle that drives a path round the town: solid for contacts (a
// kinematic body the path moves), with a front trigger that tells the
// player's controller it is in the way, and blown up by the player's touch.
GameObject* TownVehicle(TaskStepContext& ctx, GameObject* parent, const std::string& name,
                        std::shared_ptr<engine::Mesh> body, const Vector3G& size) {
  engine::Engine& e = ctx.engine;
  GameObject* car = e.CreateObject(name, parent);
  car->SetTag("traffic");
  AddLook(car, std::move(body), Lit(Color::White()));
  auto* rb = car->AddComponent<engine::Rigidbody>();
  rb->SetIsKinematic(true);
  rb->SetUseGravity(false);
  AddBox(car, size, false);
  GameObject* front = Point(e, "Front", car, Vector3G(0, 0, size.z * 0.5f + 2.85f), 0.0f, true);
  front->SetTag("traffic");
  AddBox(front, Vector3G(3.2f, 2.5f, 6.0f), true);
  auto* traffic = car->AddComponent<trafficController>();
  traffic->explosionParticles = engine::TemplateRef("Fx_CarExplosion");
  return car;
}

// A small town car: body, cabin and four wheels the spinner turns.
GameObject* TrafficCar(TaskStepContext& ctx, GameObject* parent, const std::string& name, unsigned colour) {
  engine::Engine& e = ctx.engine;
  // The road traffic's saloon, its arches left for the turning wheels.
  MeshBuilder body;
  vehicle_bodies::Saloon(body, Vector3G(1.85f, 1.5f, 4.2f), Color::Hex(colour), Color::Hex(0x1E2A33), false, false);
  GameObject* car = TownVehicle(ctx, parent, name, body.BuildShared("town car"), Vector3G(1.9f, 1.6f, 4.3f));
  auto* spinner = car->AddComponent<engine::WheelSpinner>();
  // A tyre with a light rim and a dark hub, so it shows it turns.
  MeshBuilder wheel;
  wheel.Add(MeshBuilder::Cylinder(0.35f, 0.24f, 12, false, Color::Hex(0x1D1E20)));
  wheel.Add(MeshBuilder::Cylinder(0.21f, 0.25f, 8, false, Color::Hex(0xB8BDC4)));
  wheel.Add(MeshBuilder::Box(Vector3G(0.1f, 0.27f, 0.1f), Color::Hex(0x3A3D42)));
  auto tyre = wheel.BuildShared("town car wheel");
  for (float x : {-0.8f, 0.8f}) {
    for (float z : {-1.35f, 1.35f}) {
      GameObject* w = Point(e, "Wheel", car, Vector3G(x, 0.35f, z), 0.0f, true);
      GameObject* shape = e.CreateObject("Tyre", w);
      shape->transform().SetLocalRotation(QuaternionG::Euler(0, 0, 90));
      AddLook(shape, tyre, Lit(Color::White()));
      spinner->wheels.push_back(w);
    }
  }
  spinner->radius = 0.35f;
  car->GetComponent<trafficController>()->tireMovingScritp.push_back(spinner);
  return car;
}

GameObject* Traffic(TaskStepContext& ctx, const LevelStep& s) {
  // The step itself: the place on the road the traffic is met at.
  const float w = ctx.city.roadWidth() + 2.0f;
  GameObject* step = Volume(ctx, ctx.name, ctx.pose, Vector3G(w, 5, 3.0f), nullptr);
  const int cars = std::clamp(s.count, 1, 4);
  std::vector<CityLoop> loops = ctx.city.TrafficLoops(cars, static_cast<uint64_t>(std::max(s.seed, 0)), ctx.pose.position);
  if (loops.empty()) {
    engine::Log::Warning("LevelBuilder: no traffic loop near '" + s.at + "'");
    return step;
  }
  // The cars drive from the start, whichever step shows: they belong to the
  // level, not to the step.
  GameObject* group = ctx.engine.CreateObject(ctx.name + " cars", ctx.root);
  for (int i = 0; i < cars; ++i) {
    const CityLoop& loop = loops[static_cast<size_t>(i) % loops.size()];
    GameObject* pathObject = ctx.engine.CreateObject("Loop " + std::to_string(i + 1), group);
    auto* path = pathObject->AddComponent<engine::Path>();
    path->points = loop.points;
    path->closed = true;
    GameObject* car = TrafficCar(ctx, group, "Car " + std::to_string(i + 1), kCarColours[static_cast<size_t>(i + s.seed) % std::size(kCarColours)]);
    auto* follower = car->AddComponent<engine::PathFollower>();
    follower->path = path;
    follower->speed = 6.0f;
    follower->yawOnly = true;
    follower->turnSpeed = 120.0f;
    // Spread along the loop; the first car starts by the place.
    follower->startDistance = loop.length * static_cast<float>(i) / static_cast<float>(cars) +
                              (i == 0 ? path->ClosestDistance(ctx.pose.position) : 0.0f);
  }
  return step;
}

// ---- passengers ----

struct Kerb {
  CityPose stop;   // where the truck pulls up
  CityPose door;   // the building's entrance, facing the road
};

Kerb KerbAt(const TaskStepContext& ctx) {
  Kerb k;
  k.stop = ctx.pose;
  k.door.position = Kerbside(ctx, ctx.pose, 1.5f);
  k.door.heading = std::fmod(ctx.pose.heading + 270.0f, 360.0f);  // facing the road
  return k;
}

// A passenger with its walk: a path from `from` to an end point that the
// passenger's component moves to the truck's door (pick-up) or starts at
// the truck (drop-off, ending at `to`).
PassangerMove* Passenger(TaskStepContext& ctx, GameObject* parent, const std::string& name, const Vector3G& from,
                         const Vector3G& to, bool drop, int look) {
  engine::Engine& e = ctx.engine;
  GameObject* person = e.Instantiate(engine::TemplateRef("Person_Passenger"), parent);
  if (person == nullptr) return nullptr;
  person->SetName(name);
  person->transform().SetPositionAndRotation(from, QuaternionG::identity);
  GameObject* pathObject = e.CreateObject(name + " walk", parent);
  auto* path = pathObject->AddComponent<engine::Path>();
  GameObject* a = Point(e, "From", pathObject, from, 0.0f);
  GameObject* end = Point(e, "End", pathObject, to, 0.0f);
  if (drop) {
    // Out at the truck (the end point, moved to its door), then in.
    GameObject* in = Point(e, "In", pathObject, to, 0.0f);
    path->waypoints = {end, in};
    end->transform().SetPosition(from);
    (void)a;
  } else {
    path->waypoints = {a, end};
  }
  auto* follower = person->AddComponent<engine::PathFollower>();
  follower->path = path;
  follower->loop = engine::PathLoopMode::Once;
  follower->speed = 1.6f;
  follower->followHeight = false;
  follower->yawOnly = true;
  follower->SetEnabled(false);  // the passenger's component starts the walk
  auto* move = person->AddComponent<PassangerMove>();
  move->endPosition = end;
  move->Passanger = person;
  move->animator = person->GetComponent<engine::Animator>();
  move->isDropPassanger = drop;
  (void)look;
  person->SetActive(false);
  return move;
}

GameObject* Passengers(TaskStepContext& ctx, const LevelStep& s, bool drop) {
  const Kerb k = KerbAt(ctx);
  // The truck pulls up and is held at the kerb while they get in or out.
  GameObject* bay = Volume(ctx, ctx.name, k.stop, Vector3G(5.5f, 4.0f, 12.0f), nullptr);
  GameObject* look = ctx.engine.CreateObject("Bay", bay);
  AddLook(look, BayMesh(Vector3G(4.0f, 4.0f, 10.0f), Color::Hex(0xF4A261)), Lit(Color::Hex(0xF4A261), 0.7f));
  auto* p = bay->AddComponent<ParkingPoints>();
  p->isKinatic = true;
  p->isChangeposition = true;
  p->playerTransformPosition = Point(ctx.engine, "Spot", bay, k.stop.position, k.stop.heading);

  const int count = std::clamp(s.count, 1, 3);
  const float walk = 0.5f + 0.7f * static_cast<float>(count - 1) + 6.0f;
  CutScene scene = MakeCutScene(ctx, ctx.name + (drop ? " drop-off" : " pick-up"), walk + 1.0f);
  scene.controller->isDisableAllControls = true;
  scene.controller->isEnableAllControlsOnCutSceneEnd = true;
  scene.controller->isOtherCutScene = true;
  scene.controller->isDoorOpen = true;
  scene.controller->doorOpenTime = 0.2f;
  scene.controller->isDoorClose = true;
  scene.controller->doorCloseTime = walk;
  scene.controller->isPassanagerDrop = drop;
  const Vector3G side = k.stop.right();
  for (int i = 0; i < count; ++i) {
    const Vector3G spread = k.stop.forward() * (static_cast<float>(i) * 1.2f - 1.2f);
    const Vector3G door = k.door.position + spread;
 PassangerMove* m = drop ? Passenger(ctx, ctx.root, "Passenger " + std::to_string(i + 1), k.stop.position + side * 2.2f,
                                        door, true, i)
                            : Passenger(ctx, ctx.root, "Passenger " + std::to_string(i + 1), door, door, false, i);
    if (m == nullptr) continue;
    if (!drop) {
      // Waiting at the door; the cut-scene sends them off.
      m->SetEnabled(false);
      m->gameObject()->SetActive(true);
    }
    scene.controller->ScritpsPassanerEnable.push_back(m);
    scene.controller->passanagerEnableTime.push_back(0.5f + 0.7f * static_cast<float>(i));
  }
  const Vector3G c = k.stop.position + side * 2.5f + Vector3G(0, 1.2f, 0);
  AddShot(scene, "Shot", 0.0f, walk + 1.0f, c - k.stop.forward() * 9.0f + side * 7.0f + Vector3G(0, 3.5f, 0),
          c + k.stop.forward() * 6.0f + side * 8.0f + Vector3G(0, 3.0f, 0), c);
  Subtitles(scene, {drop ? "Here we are. Mind the step!" : "Hop in, we're off!"}, walk + 1.0f);
  // The cut-scene's animation events: the door is open, each passenger is
  // in (or out).
  scene.object->AddComponent<AnimationEvents>();
  // While they get in or out the kerb bay is taken: its marking dims.
  auto* taken = scene.object->AddComponent<changeMaterialWithShader>();
  taken->ischangeHereAlso = true;
  taken->meshRenderer = {look->GetComponent<engine::MeshRenderer>()};
  taken->replaceMaterial = Lit(Color::Hex(0x8D99AE), 0.15f);
  Signal(scene, 1.0f, scene.object, "AnimationEvents", "FrontDoorOpen");
  for (int i = 0; i < count; ++i) {
    Signal(scene, walk - 0.5f + 0.1f * static_cast<float>(i), scene.object, "AnimationEvents",
           drop ? "PassengerOff" : "PassengerOn");
  }
  ShowOnEvent(p->onTrigerEnter, scene.object);
  return bay;
}

}  // namespace

GameObject* BuildStreetStep(TaskStepContext& ctx, const LevelStep& s) {
  if (s.kind == "traffic") return Traffic(ctx, s);
  if (s.kind == "pickup") return Passengers(ctx, s, false);
  if (s.kind == "dropoff") return Passengers(ctx, s, true);
  return nullptr;
}

GameObject* BuildYardVan(TaskStepContext& ctx, const CityLandmark& l, GameObject* gate) {
  const CityLayout& city = ctx.city;
  const float c = l.lotCenterU;
  auto at = [&](float u, float v) { return city.LandmarkPoint(l, u, v); };
  // Parked across the yard on the side of the gate's far post (the leaf
  // swings open over the hinge's side), nose towards the driveway; or, where
  // that side is taken (a car park's bays), far up the aisle behind the
  // gate, nose out. Always inside the lot and clear of the bay the truck
  // parks in (should the van still be there when the truck drives in).
  constexpr float kLength = 5.0f, kWidth = 2.0f;
  auto clear = [&](float u, float v, float halfU, float halfV) {
    for (float du = -halfU; du <= halfU + 0.01f; du += halfU * 0.5f) {
      for (float dv = -halfV; dv <= halfV + 0.01f; dv += halfV) {
        const Vector3G p = at(u + du, v + dv);
        if (!l.lot.Contains(p)) return false;
        const Vector3G off = p - l.parking.position;
        if (std::fabs(Vector3G::Dot(off, l.parking.right())) < 2.75f + 1.5f &&
            std::fabs(Vector3G::Dot(off, l.parking.forward())) < 5.0f + 1.5f) {
          return false;
        }
      }
    }
    return true;
  };
  std::vector<Vector3G> way;
  auto side = [&](float v) {
    for (float du : {7.5f, 10.5f, 13.5f}) {
      if (way.empty() && clear(c + du, v, kLength * 0.5f, kWidth * 0.5f + 0.3f)) {
        way = {at(c + du, v), at(c + 3.0f, std::min(v, 6.0f)), at(c + 0.6f, 3.6f), at(c, 1.0f)};
      }
    }
  };
  for (float v : {6.5f, 9.5f, 12.5f}) side(v);
  for (float v : {22.0f, 18.0f, 14.0f}) {
    if (way.empty() && clear(c, v, kWidth * 0.5f + 0.3f, kLength * 0.5f)) way = {at(c, v), at(c, 3.0f)};
  }
  side(4.0f);  // last: right by the pavement
  if (way.empty()) {
    engine::Log::Warning("LevelBuilder: no room for a van in the yard of '" + l.name + "'");
    return nullptr;
  }
  // The loop it joins once out: the one whose lane passes nearest the
  // driveway's mouth.
  const Vector3G mouth = at(c, -(city.pavementWidth() + city.laneOffset()));
  std::vector<CityLoop> loops = city.TrafficLoops(1, 0, mouth);
  if (loops.empty()) {
    engine::Log::Warning("LevelBuilder: no loop for the van of '" + l.name + "' to join");
    return nullptr;
  }
  GameObject* group = ctx.engine.CreateObject(l.name + " van", ctx.root);
  auto* town = ctx.engine.CreateObject("Round town", group)->AddComponent<engine::Path>();
  town->points = loops.front().points;
  town->closed = true;
  const float joinAt = town->ClosestDistance(mouth) + 7.0f;
  auto* yard = ctx.engine.CreateObject("Out of the yard", group)->AddComponent<engine::Path>();
  way.push_back(at(c, -city.pavementWidth() * 0.5f));
  way.push_back(town->Evaluate(joinAt).position);
  yard->points = way;
  yard->smooth = true;

  MeshBuilder body;
  vehicle_bodies::Van(body, Vector3G(kWidth, 2.3f, kLength), Color::Hex(0xF4F1DE), Color::Hex(0x1E2A33));
  GameObject* van = TownVehicle(ctx, group, "Delivery van", body.BuildShared("delivery van"),
                                Vector3G(kWidth + 0.05f, 2.4f, kLength + 0.1f));
  van->transform().SetPositionAndRotation(way[0], QuaternionG::LookRotation(way[1] - way[0], Vector3G::up));
  auto* follower = van->AddComponent<engine::PathFollower>();
  follower->speed = 6.0f;  // as the town's cars
  follower->yawOnly = true;
  follower->turnSpeed = 120.0f;
  follower->SetEnabled(false);  // parked until it sets off
  van->AddComponent<Gateopen>()->SetEnabled(false);  // DeliveryVan turns it on as it sets off
  auto* leave = van->AddComponent<DeliveryVan>();
  leave->gate = gate;
  leave->leaveYard = yard;
  leave->roundTown = town;
  leave->joinAt = joinAt;
  return van;
}

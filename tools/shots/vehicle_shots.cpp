// shots vehicles: every kind of vehicle on a city street, by day and by
// night, for judging their looks and the shadows under them - the mission
// trucks, the helicopter and a person, the endless car, the road's traffic
// and its police - and the truck's follow camera pulled in beside a
// building and a tree.
//
//   shots vehicles [--out FOLDER]

#include <cstdio>
#include <string>
#include <vector>

#include "career/city/city_builder.h"
#include "career/models/character_builder.h"
#include "career/models/helicopter_builder.h"
#include "career/models/truck_builder.h"
#include "career/models/truck_look.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/vehicle/vehicle_follow_camera.h"
#include "tools/shots/shot_session.h"

using engine::GameObject;

namespace {

struct Street {
  Vector3G start, forward, right;
  Vector3G At(float along, float across) const { return start + forward * along + right * across; }
};

GameObject* Place(GameObject* o, const Vector3G& at, const QuaternionG& rotation) {
  if (o == nullptr) return nullptr;
  o->transform().SetPositionAndRotation(at, rotation);
  if (auto* rb = o->GetComponent<engine::Rigidbody>()) {
    rb->SetPosition(at);
    rb->SetRotation(rotation);
  }
  return o;
}

GameObject* FromTemplate(engine::Engine& e, const char* name, const Vector3G& at, const QuaternionG& rotation) {
  GameObject* o = e.Instantiate(engine::TemplateRef(name));
  if (o == nullptr) std::fprintf(stderr, "vehicle shots: no template '%s'\n", name);
  return Place(o, at, rotation);
}

GameObject* Eye(engine::Engine& e) {
  GameObject* cam = e.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->fieldOfView = 55;
  return cam;
}

void Look(ShotSession& s, GameObject* cam, const Vector3G& from, const Vector3G& at, const std::string& name) {
  cam->transform().SetPosition(from);
  cam->transform().LookAt(at);
  s.Frames(2);
  s.Shot(name);
}

// A street of the town running east from a junction, in its right lane.
Street StreetOf(const CityLayout& layout) {
  const Vector3G node = layout.nodes()[static_cast<size_t>(layout.Junction(1, 2))].position;
  const CityPose pose{node + Vector3G(14, 0, 0), 90.0f};
  return {pose.position + pose.right() * layout.laneOffset(), pose.forward(), pose.right()};
}

bool Lineups(const std::string& out, bool night) {
  ShotSession s("vehicle shots", out, 1280, 720);
  if (!s.Open(night ? "Night" : "Day")) return false;
  engine::Engine& e = s.engine();
  s.Frames(2);
  CityBuilder* city = e.FindObjectOfType<CityBuilder>();
  if (city == nullptr || city->layout() == nullptr) return false;
  const Street street = StreetOf(*city->layout());
  const QuaternionG ahead = QuaternionG::LookRotation(street.forward, Vector3G::up);
  const std::string when = night ? "_night" : "_day";
  GameObject* cam = Eye(e);

  // The mission trucks nose to tail, head lights on at night.
  const TruckStyle styles[] = {TruckStyle::Fire, TruckStyle::Delivery, TruckStyle::Pickup, TruckStyle::Bus};
  float along = 0.0f;
  for (TruckStyle style : styles) {
    GameObject* t = TruckBuilder::Build(e, style);
    Place(t, street.At(along, 0), ahead);
    if (night) t->GetComponent<TruckLook>()->SetHeadlights(true);
    along -= TruckBuilder::Spec(style).colliderSize.z + 3.0f;
  }
  s.Frames(30);  // settled on their springs
  Look(s, cam, street.At(9.0f, -6.5f) + Vector3G(0, 2.6f, 0), street.At(-6.0f, 0) + Vector3G(0, 1.2f, 0),
       "vehicles_trucks" + when + ".png");
  Look(s, cam, street.At(-12.0f, 7.0f) + Vector3G(0, 3.0f, 0), street.At(-4.0f, 0) + Vector3G(0, 1.0f, 0),
       "vehicles_trucks_back" + when + ".png");

  // The helicopter on the road ahead, a fire-fighter and a passenger by it.
  GameObject* heli = HelicopterBuilder::Create(e);
  Place(heli, street.At(34.0f, -1.5f), ahead);
  GameObject* crew = CharacterBuilder::Create(e, "FireFighter", PersonStyle::FireFighter);
  Place(crew, street.At(30.0f, 2.8f), QuaternionG::LookRotation(-street.right, Vector3G::up));
  GameObject* rider = CharacterBuilder::Create(e, "Passenger", PersonStyle::Passenger, 1);
  Place(rider, street.At(31.5f, 3.4f), QuaternionG::LookRotation(-street.forward, Vector3G::up));
  s.Frames(10);
  Look(s, cam, street.At(42.0f, 7.5f) + Vector3G(0, 3.2f, 0), street.At(32.0f, 0) + Vector3G(0, 1.0f, 0),
       "vehicles_heli_person" + when + ".png");

  // The endless car (its garage look) and the road's traffic and police,
  // further along; traffic keeps still with no run to drive it.
  const char* traffic[] = {"pool_traffic_sedan", "pool_traffic_taxi", "pool_traffic_pickup", "pool_traffic_van",
                           "pool_traffic_truck"};
  GameObject* car = FromTemplate(e, "endless_car_01_preview", street.At(60.0f, 0), ahead);
  if (car != nullptr) car->AddComponent<engine::BlobShadow>();
  along = 68.0f;
  for (const char* t : traffic) {
    FromTemplate(e, t, street.At(along, 0), ahead);
    along += std::string(t).find("truck") != std::string::npos ? 14.0f : 7.5f;
  }
  GameObject* police = FromTemplate(e, "pool_police", street.At(66.0f, -3.6f), ahead);
  GameObject* interceptor = FromTemplate(e, "pool_police_interceptor", street.At(73.0f, -3.6f), ahead);
  for (GameObject* p : {police, interceptor}) {
    if (GameObject* bar = p != nullptr ? p->Find("LightBar") : nullptr) bar->SetActive(true);
  }
  s.Frames(10);
  Look(s, cam, street.At(56.0f, 3.2f) + Vector3G(0, 1.3f, 0), street.At(60.0f, 0) + Vector3G(0, 0.6f, 0),
       "vehicles_endless_car" + when + ".png");
  Look(s, cam, street.At(112.0f, -4.5f) + Vector3G(0, 2.6f, 0), street.At(90.0f, 0) + Vector3G(0, 0.8f, 0),
       "vehicles_traffic" + when + ".png");
  Look(s, cam, street.At(58.0f, -5.5f) + Vector3G(0, 2.0f, 0), street.At(78.0f, 0) + Vector3G(0, 0.8f, 0),
       "vehicles_traffic_back" + when + ".png");
  Look(s, cam, street.At(80.0f, -7.0f) + Vector3G(0, 1.8f, 0), street.At(69.0f, -3.0f) + Vector3G(0, 0.8f, 0),
       "vehicles_police" + when + ".png");

  // The shadow under each kind, seen from above (by day: at night the
  // street lamps' light is what shows).
  if (!night) {
    const struct {
      const char* name;
      float along, across, reach;
    } kinds[] = {{"truck", 0.0f, 0.0f, 9.0f},     {"helicopter", 34.0f, -1.5f, 10.0f}, {"person", 30.0f, 2.8f, 4.0f},
                 {"endless_car", 60.0f, 0.0f, 6.0f}, {"traffic_car", 68.0f, 0.0f, 6.0f}, {"police_car", 66.0f, -3.6f, 6.0f}};
    for (const auto& k : kinds) {
      const Vector3G at = street.At(k.along, k.across);
      Look(s, cam, at + street.right * (k.reach * 0.55f) - street.forward * (k.reach * 0.35f) + Vector3G(0, k.reach, 0),
           at, std::string("shadow_") + k.name + ".png");
    }
  }

  // The garage's nine cars side by side across the road further on, noses
  // towards the camera.
  const QuaternionG facing = QuaternionG::LookRotation(-street.right, Vector3G::up);
  for (int i = 0; i < 9; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "endless_car_%02d_preview", i + 1);
    GameObject* c = FromTemplate(e, name, street.At(130.0f + 5.5f * static_cast<float>(i), 1.0f), facing);
    if (c != nullptr) c->AddComponent<engine::BlobShadow>();
  }
  s.Frames(5);
  Look(s, cam, street.At(140.0f, -8.5f) + Vector3G(0, 2.6f, 0), street.At(145.0f, 0.0f) + Vector3G(0, 0.6f, 0),
       "vehicles_endless_garage" + when + ".png");
  return true;
}

// The truck's follow camera where its place behind the truck is inside a
// building and then inside a tree's crown; `blockers` off shows it as it
// was before trees kept the camera out.
bool PulledIn(const std::string& out) {
  ShotSession s("vehicle shots", out, 1280, 720);
  if (!s.Open("Day")) return false;
  engine::Engine& e = s.engine();
  s.Frames(2);
  CityBuilder* city = e.FindObjectOfType<CityBuilder>();
  if (city == nullptr || city->layout() == nullptr) return false;
  const CityLayout& layout = *city->layout();
  GameObject* cam = Eye(e);
  auto* follow = cam->AddComponent<engine::VehicleFollowCamera>();
  follow->distance = 9.5f;
  follow->height = 3.6f;
  follow->heightOffset = 1.4f;
  GameObject* truck = TruckBuilder::Build(e, TruckStyle::Fire);
  follow->target = truck;

  auto shoot = [&](const Vector3G& at, const Vector3G& facing, const std::string& name) {
    Place(truck, at, QuaternionG::LookRotation(facing, Vector3G::up));
    follow->SnapToTarget();
    s.Frames(20);
    s.Shot(name);
  };
  // Facing away from the east face of a building, 8 m and then 4.5 m out:
  // the camera's place is inside it.
  const CityBuilding& b = layout.buildings()[layout.buildings().size() / 3];
  shoot(Vector3G(b.center.x + b.size.x * 0.5f + 8.0f, 0, b.center.z), Vector3G(1, 0, 0), "camera_wall.png");
  shoot(Vector3G(b.center.x + b.size.x * 0.5f + 4.5f, 0, b.center.z), Vector3G(1, 0, 0), "camera_wall_tight.png");

  // A tree's crown 8 m behind the truck, across the camera's line, with
  // nothing else the camera would meet on the way.
  std::vector<engine::BoxCollider*> boxes;
  city->gameObject()->GetComponentsInChildren(boxes, true);
  engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
  for (engine::BoxCollider* box : boxes) {
    const Vector3G crown = box->center(), size = box->size();
    if (box->gameObject()->layer() != engine::kCameraBlockerLayer || size.x < 2.0f || size.x != size.z ||
        crown.y < 2.5f || crown.y > 4.0f) {
      continue;
    }
    const Vector3G at(crown.x, 0, crown.z + 8.0f);
    const Vector3G look = at + Vector3G(0, follow->heightOffset, 0);
    const Vector3G goal = at + Vector3G(0, follow->height, -follow->distance);
    const Vector3G line = goal - look;
    engine::RaycastHit hit;
    if (physics == nullptr ||
        !physics->Raycast(look, line.normalized(), line.magnitude(), hit, engine::kCameraRaycastLayers) ||
        hit.collider != box || physics->Raycast(at + Vector3G(0, 1, 0), Vector3G(0, 0, 1), 8.0f)) {
      continue;
    }
    shoot(at, Vector3G(0, 0, 1), "camera_tree.png");
    follow->obstacleMask = engine::kDefaultRaycastLayers;  // as it was: trees not seen
    shoot(at, Vector3G(0, 0, 1), "camera_tree_without_blockers.png");
    break;
  }
  return true;
}

}  // namespace

int VehicleShots(int /*argc*/, char** argv) {
  const std::string out = argv[1];
  if (!Lineups(out, false) || !Lineups(out, true)) return 1;
  return PulledIn(out) ? 0 : 1;
}

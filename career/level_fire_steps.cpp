// The fire truck's tasks: the fire-fighter goes up the ladder in its
// basket, and fires on a building's front are put out with the hose.

#include "career/level_task_steps.h"

#include <algorithm>
#include <cmath>

#include "career/change_controls.h"
#include "career/city/city_layout.h"
#include "career/cut_scene_controller.h"
#include "career/fire_controls.h"
#include "career/level_controller.h"
#include "career/level_script.h"
#include "career/level_step_parts.h"
#include "career/route_step.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/particle_system.h"

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;
using namespace level_step_parts;

namespace {

GameObject* Ladder(TaskStepContext& ctx, const LevelStep& s) {
  // Where the fire truck stands (the step before held it there): the
  // fire-fighter climbs into the basket on contact.
  GameObject* v = Volume(ctx, ctx.name, ctx.pose, Vector3G(6.0f, 5.0f, 11.0f), nullptr);
  auto* sw = v->AddComponent<ChangeControls>();
  sw->changeControls = controlType::Thirdperson;
  sw->isusedChangeControlsPosition = true;
  sw->isGetFromPlayer = true;  // the truck's basket point
  sw->PositionForChangeController = Point(ctx.engine, "Basket", v, ctx.pose.position, ctx.pose.heading);
  sw->isLockedTpsplayerControls = true;
  sw->isFireButtonControls = true;
  sw->isKinatictrue = true;
  sw->isSetCameraVale = true;
  sw->distanceCamera = s.cameraDistance > 0.0f ? s.cameraDistance : 6.5f;
  sw->isshowMessageOnDisable = s.message >= 0;
  sw->messageIndex = std::max(s.message, 0);
  sw->switchOnce = true;
  // The ladder swings up while the camera looks on; then the tutorial.
  CutScene scene = MakeCutScene(ctx, ctx.name + " ladder", 3.0f);
  scene.controller->isEnableLifterON = true;
  scene.controller->isshowTutOnDisable = true;
  const Vector3G c = ctx.pose.position + Vector3G(0, 4.0f, 0);
  AddShot(scene, "Shot", 0.0f, 3.0f, c - ctx.pose.forward() * 16.0f - ctx.pose.right() * 9.0f + Vector3G(0, 3, 0),
          c - ctx.pose.forward() * 12.0f - ctx.pose.right() * 12.0f + Vector3G(0, 6, 0), c - ctx.pose.forward() * 4.0f);
  Subtitles(scene, s.subtitles.empty() ? std::vector<std::string>{"Up the ladder: hold UP."} : s.subtitles, 3.0f);
  ShowOnEvent(sw->onTrigerEnter, scene.object);
  return v;
}

// The front of the place's building that faces the stop: the fires go on it.
// Where the fire truck's basket is once the ladder is up and out, from the
// kerb stop the truck is held at: the ladder (the level scene's, see
// career/gen_level_scene.py ladder()) rises back over the truck's tail.
constexpr float kBasketBehind = 12.5f;
constexpr float kBasketHeight = 13.2f;
// The hose carries 25 m at full pressure; a fire and its neighbours along
// the front stay inside this.
constexpr float kHoseReach = 22.0f;

// The place's building nearest `from`, and the point of its footprint
// closest to it; null when there is none near.
const CityBuilding* BuildingNear(const TaskStepContext& ctx, const std::string& at, const Vector3G& from,
                                 Vector3G& closest) {
  const CityLandmark* l = ctx.city.Landmark(at);
  const CityBuilding* found = nullptr;
  float best = 1e9f;
  for (const CityBuilding& b : ctx.city.buildings()) {
    if (l != nullptr && (b.landmark < 0 || &ctx.city.landmarks()[static_cast<size_t>(b.landmark)] != l)) continue;
    const CityRect r = b.footprint();
    const Vector3G q(std::clamp(from.x, r.minX, r.maxX), 0.0f, std::clamp(from.z, r.minZ, r.maxZ));
    const float d = std::hypot(q.x - from.x, q.z - from.z);
    if (d < best && d > 0.5f) {
      best = d;
      closest = q;
      found = &b;
    }
  }
  if (best > 60.0f) {
    engine::Log::Warning("LevelBuilder: no building by '" + at + "' for its fires; they burn by the road");
    return nullptr;
  }
  return found;
}

// What is scorched behind or under a fire.
enum class Scorch { Window, Patch, None };

GameObject* Flames(engine::Engine& e, GameObject* parent, Scorch scorch) {
  GameObject* fx = e.CreateObject("Flames", parent);
  auto* ps = fx->AddComponent<engine::ParticleSystem>();
  ps->loop = true;
  ps->emissionRate = 45.0f;
  ps->startLifetime = 1.1f;
  ps->startSpeed = 2.2f;
  ps->startSize = 1.3f;
  ps->endSize = 0.4f;
  ps->startColor = Color::Hex(0xFFB020);
  ps->endColor = Color(0.8f, 0.15f, 0.05f, 0.0f);
  ps->gravityModifier = -0.35f;
  ps->shapeRadius = 0.9f;
  ps->shapeAngle = 15.0f;
  fx->transform().SetLocalRotation(QuaternionG::Euler(-90, 0, 0));  // up
  GameObject* glow = e.CreateObject("Glow", parent);
  auto* light = glow->AddComponent<engine::Light>();
  light->type = engine::LightType::Point;
  light->color = Color::Hex(0xFF7A1A);
  light->intensity = 1.6f;
  light->range = 9.0f;
  // The scorched window behind it, or the scorched patch under it.
  if (scorch == Scorch::None) return fx;
  MeshBuilder b;
  if (scorch == Scorch::Patch) {
    b.Add(MeshBuilder::Box(Vector3G(2.8f, 0.06f, 2.8f), Color::Hex(0x1B1B1B)), Vector3G(0, 0.03f, 0), QuaternionG::identity,
          Vector3G::one);
  } else {
    b.Add(MeshBuilder::Box(Vector3G(2.2f, 1.8f, 0.1f), Color::Hex(0x1B1B1B)), Vector3G(0, 0.6f, 0.2f),
          QuaternionG::identity, Vector3G::one);
  }
  GameObject* patch = e.CreateObject("Scorch", parent);
  AddLook(patch, b.BuildShared("scorched window"), Lit(Color::White(), 0.1f));
  return fx;
}

// Where the fires of a step burn.
struct FireSpots {
  enum class Kind { Front, Ground, Roof };
  Kind kind = Kind::Front;
  std::vector<Vector3G> places;
  Vector3G centre;
  Vector3G facing;  // the way the flames' scorch faces (towards the hose)
};

// Where each of `count` fires burns. For the helicopter: along the roof's
// middle, where the water bombs fall. For the hose: on the building's front
// facing the basket, spread along the front but never past its ends; a
// building set back beyond the hose's reach burns in its yard instead
// (stacked goods on fire), as far in as the hose carries.
FireSpots FirePlaces(const TaskStepContext& ctx, const LevelStep& s, int count) {
  FireSpots spots;
  const auto spread = [count](int i) { return (static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)); };
  const Vector3G along = ctx.pose.forward();
  spots.facing = -ctx.pose.right();
  Vector3G closest;
  if (ctx.role == controlType::helicontrols) {
    if (const CityBuilding* b = BuildingNear(ctx, s.at, ctx.pose.position, closest)) {
      spots.kind = FireSpots::Kind::Roof;
      const float room = std::max(0.0f, std::fabs(along.x) * b->size.x + std::fabs(along.z) * b->size.z - 6.0f);
      const float step = count > 1 ? std::min(6.0f, room / static_cast<float>(count - 1)) : 0.0f;
      spots.centre = Vector3G(b->center.x, b->top(), b->center.z);
      for (int i = 0; i < count; ++i) spots.places.push_back(spots.centre + along * (spread(i) * step) + Vector3G(0, 0.1f, 0));
      return spots;
    }
  }
  const Vector3G basket = ctx.pose.position - along * kBasketBehind;
  const CityBuilding* b = BuildingNear(ctx, s.at, basket, closest);
  Vector3G toward = closest - basket;
  toward.y = 0;
  const float distance = toward.magnitude();
  if (b == nullptr || distance < 1.0f) {
    // Nothing to burn on: by the kerb, in front of the basket.
    spots.kind = FireSpots::Kind::Ground;
    spots.centre = Kerbside(ctx, CityPose{basket, ctx.pose.heading}, 4.0f);
    for (int i = 0; i < count; ++i) spots.places.push_back(spots.centre + along * (spread(i) * 4.0f) + Vector3G(0, 0.9f, 0));
    return spots;
  }
  toward = toward / distance;
  spots.facing = -toward;
  // A fire on the front burns 5.5 to 7 m up.
  if (std::hypot(distance, kBasketHeight - 6.0f) > kHoseReach) {
    spots.kind = FireSpots::Kind::Ground;
    spots.centre = basket + toward * std::min(distance - 3.0f, 14.0f);
    spots.centre.y = 0.0f;
    for (int i = 0; i < count; ++i) spots.places.push_back(spots.centre + along * (spread(i) * 4.0f) + Vector3G(0, 0.9f, 0));
    return spots;
  }
  // Along the front, inside its ends.
  const CityRect r = b->footprint();
  const float half = std::fabs(along.x) * (r.maxX - r.minX) * 0.5f + std::fabs(along.z) * (r.maxZ - r.minZ) * 0.5f;
  const Vector3G mid(b->center.x, 0.0f, b->center.z);
  const float centreU = Vector3G::Dot(closest - mid, along);
  const float room = std::max(0.0f, half - 2.0f);
  const float step = count > 1 ? std::min(4.5f, 2.0f * room / static_cast<float>(count - 1)) : 0.0f;
  const float firstU = std::clamp(centreU - step * 0.5f * static_cast<float>(count - 1), -room, room - step * static_cast<float>(count - 1));
  spots.centre = closest;
  for (int i = 0; i < count; ++i) {
    const float u = firstU + step * static_cast<float>(i);
    const Vector3G onWall = closest + along * (u - centreU);
    spots.places.push_back(onWall + spots.facing * 0.6f + Vector3G(0, 5.5f + 1.5f * static_cast<float>(i % 2), 0));
  }
  return spots;
}

// Crates and pallets on fire, under a yard fire.
void Stack(engine::Engine& e, GameObject* fire) {
  MeshBuilder b;
  const Color wood = Color::Hex(0x6D4C33), dark = Color::Hex(0x3B2A1E);
  b.Add(MeshBuilder::Box(Vector3G(2.2f, 0.25f, 1.6f), dark), Vector3G(0, -0.78f, 0), QuaternionG::identity, Vector3G::one);
  b.Add(MeshBuilder::Box(Vector3G(1.0f, 0.7f, 1.0f), wood), Vector3G(-0.5f, -0.3f, 0.1f), QuaternionG::Euler(0, 12, 0),
        Vector3G::one);
  b.Add(MeshBuilder::Box(Vector3G(0.8f, 0.6f, 0.8f), wood), Vector3G(0.55f, -0.35f, -0.15f), QuaternionG::Euler(0, -20, 0),
        Vector3G::one);
  GameObject* stack = e.CreateObject("Stack", fire);
  AddLook(stack, b.BuildShared("burning stack"), Lit(Color::White(), 0.05f));
}

GameObject* Smoke(engine::Engine& e, GameObject* parent) {
  GameObject* fx = e.CreateObject("Smoke", parent);
  fx->transform().SetLocalPosition(Vector3G(0, 1.6f, 0));
  fx->transform().SetLocalRotation(QuaternionG::Euler(-90, 0, 0));  // up
  auto* ps = fx->AddComponent<engine::ParticleSystem>();
  ps->loop = true;
  ps->emissionRate = 10.0f;
  ps->startLifetime = 3.5f;
  ps->startSpeed = 2.4f;
  ps->startSize = 1.2f;
  ps->endSize = 4.5f;
  ps->startColor = Color(0.25f, 0.25f, 0.27f, 0.55f);
  ps->endColor = Color(0.45f, 0.45f, 0.48f, 0.0f);
  ps->gravityModifier = -0.05f;
  ps->shapeRadius = 0.6f;
  ps->shapeAngle = 12.0f;
  ps->blend = engine::BlendMode::Transparent;
  return fx;
}

GameObject* Fires(TaskStepContext& ctx, const LevelStep& s) {
  const int count = std::clamp(s.count, 1, 3);
  const FireSpots spots = FirePlaces(ctx, s, count);
  const bool onRoof = spots.kind == FireSpots::Kind::Roof;
  const std::vector<Vector3G>& places = spots.places;
  const Vector3G outward = spots.facing;
  GameObject* group = Point(ctx.engine, ctx.name, ctx.root, spots.centre, ctx.pose.heading);
  std::vector<FireControls*> fires;
  for (int i = 0; i < count; ++i) {
    GameObject* fire = ctx.engine.CreateObject("Fire " + std::to_string(i + 1), group);
    fire->transform().SetPositionAndRotation(places[static_cast<size_t>(i)], QuaternionG::LookRotation(outward, Vector3G::up));
    fire->SetTag("Fire");
    // A bomb from above has a wider mark to fall into than the hose's.
    if (onRoof) {
      AddBox(fire, Vector3G(3.4f, 3.0f, 3.4f), true, 1.5f);
    } else {
      AddBox(fire, Vector3G(2.6f, 2.6f, 1.6f), true, 0.6f);
    }
    auto* controls = fire->AddComponent<FireControls>();
    controls->particles = Flames(ctx.engine, fire,
                                 onRoof ? Scorch::Patch : spots.kind == FireSpots::Kind::Ground ? Scorch::None : Scorch::Window);
    if (spots.kind == FireSpots::Kind::Ground) Stack(ctx.engine, fire);
    // A column of smoke rises a moment after it flares up (and goes out
    // with it).
    GameObject* smoke = Smoke(ctx.engine, fire);
    smoke->SetActive(false);
    auto* later = fire->AddComponent<EnableObjectAfterDelay>();
    later->EnableObjects = {smoke};
    later->EnableTime = {1.2f};
    controls->Parent = fire;
    if (i > 0) fire->SetActive(false);
    fires.push_back(controls);
  }
  // Each fire shows the next when it is out; with "double" every fire but
  // the last needs two hits of the jet.
  for (size_t i = 0; i + 1 < fires.size(); ++i) {
    fires[i]->isNextObject = true;
    fires[i]->nextObject = fires[i + 1]->gameObject();
    fires[i]->isDirectwithNextObject = s.twoHits;
  }
  FireControls* last = fires.back();
  ctx.linkNext = [last = engine::Ref<FireControls>(last)](GameObject* next) {
    // A step after the fires: the last bar shows it instead of winning.
    if (FireControls* l = last.get()) {
      l->isNextObject = true;
      l->nextObject = next;
    }
  };
  if (auto* level = ctx.root->GetComponent<LevelController>()) level->fireParent = group;
  return group;
}

}  // namespace

GameObject* BuildFireStep(TaskStepContext& ctx, const LevelStep& s) {
  if (s.kind == "ladder") return Ladder(ctx, s);
  if (s.kind == "fire") return Fires(ctx, s);
  return nullptr;
}

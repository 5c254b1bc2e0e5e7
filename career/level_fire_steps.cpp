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
struct Facade {
  Vector3G centre;   // on the wall, at the ground
  Vector3G outward;  // away from the wall
  Vector3G along;
};

// The place's building nearest the stop, and the point of its footprint
// closest to the stop; null when there is none near.
const CityBuilding* BuildingNear(const TaskStepContext& ctx, const std::string& at, Vector3G& closest) {
  const CityLandmark* l = ctx.city.Landmark(at);
  const CityBuilding* found = nullptr;
  float best = 1e9f;
  for (const CityBuilding& b : ctx.city.buildings()) {
    if (l != nullptr && (b.landmark < 0 || &ctx.city.landmarks()[static_cast<size_t>(b.landmark)] != l)) continue;
    const CityRect r = b.footprint();
    const Vector3G p = ctx.pose.position;
    const Vector3G q(std::clamp(p.x, r.minX, r.maxX), 0.0f, std::clamp(p.z, r.minZ, r.maxZ));
    const float d = std::hypot(q.x - p.x, q.z - p.z);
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

Facade FacadeNear(const TaskStepContext& ctx, const std::string& at) {
  Facade f;
  f.outward = -ctx.pose.right();
  f.along = ctx.pose.forward();
  f.centre = Kerbside(ctx, ctx.pose, 4.0f);
  Vector3G closest;
  if (BuildingNear(ctx, at, closest) != nullptr) f.centre = closest;
  return f;
}

GameObject* Flames(engine::Engine& e, GameObject* parent, bool onRoof) {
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
  MeshBuilder b;
  if (onRoof) {
    b.Add(MeshBuilder::Box(Vector3G(2.8f, 0.06f, 2.8f), Color::Hex(0x1B1B1B)), Vector3G(0, 0.03f, 0), QuaternionG::identity,
          Vector3G::one);
  } else {
    b.Add(MeshBuilder::Box(Vector3G(2.2f, 1.8f, 0.1f), Color::Hex(0x1B1B1B)), Vector3G(0, 0.6f, 0.2f),
          QuaternionG::identity, Vector3G::one);
  }
  GameObject* scorch = e.CreateObject("Scorch", parent);
  AddLook(scorch, b.BuildShared("scorched window"), Lit(Color::White(), 0.1f));
  return fx;
}

// Where each of `count` fires burns: on the building's front, in reach of
// the hose from the basket; or, for the helicopter, on its roof, where the
// water bombs fall.
std::vector<Vector3G> FirePlaces(const TaskStepContext& ctx, const LevelStep& s, int count, Vector3G& centre) {
  std::vector<Vector3G> places;
  const auto spread = [count](int i) { return (static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)); };
  Vector3G closest;
  const CityBuilding* b = ctx.role == controlType::helicontrols ? BuildingNear(ctx, s.at, closest) : nullptr;
  if (b != nullptr) {
    // Along the roof's middle, clear of the parapet.
    const Vector3G along = ctx.pose.forward();
    const float room = std::max(0.0f, std::fabs(along.x) * b->size.x + std::fabs(along.z) * b->size.z - 6.0f);
    const float step = count > 1 ? std::min(6.0f, room / static_cast<float>(count - 1)) : 0.0f;
    centre = Vector3G(b->center.x, b->top(), b->center.z);
    for (int i = 0; i < count; ++i) places.push_back(centre + along * (spread(i) * step) + Vector3G(0, 0.1f, 0));
    return places;
  }
  const Facade f = FacadeNear(ctx, s.at);
  centre = f.centre;
  for (int i = 0; i < count; ++i) {
    places.push_back(f.centre + f.along * (spread(i) * 4.5f) + f.outward * 0.6f +
                     Vector3G(0, 5.5f + 1.5f * static_cast<float>(i % 2), 0));
  }
  return places;
}

GameObject* Fires(TaskStepContext& ctx, const LevelStep& s) {
  const int count = std::clamp(s.count, 1, 3);
  Vector3G centre;
  const std::vector<Vector3G> places = FirePlaces(ctx, s, count, centre);
  const bool onRoof = ctx.role == controlType::helicontrols;
  const Vector3G outward = -ctx.pose.right();
  GameObject* group = Point(ctx.engine, ctx.name, ctx.root, centre, ctx.pose.heading);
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
    controls->particles = Flames(ctx.engine, fire, onRoof);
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

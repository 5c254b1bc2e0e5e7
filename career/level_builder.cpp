#include "career/level_builder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "career/arrow_controller.h"
#include "career/change_controls.h"
#include "career/check_points.h"
#include "career/city/city_layout.h"
#include "career/game_manager.h"
#include "career/game_playscript.h"
#include "career/level_controller.h"
#include "career/level_preview.h"
#include "career/level_script.h"
#include "career/level_task_steps.h"
#include "career/route_step.h"
#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/helicopter/heli_checkpoint.h"
#include "engine/helicopter/heli_course.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "career/level_small_parts.h"
#include "ui_motion/tween_manager.h"
#include "common/constant.h"

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;

ENGINE_DEFINE_COMPONENT(LevelBuilder)
void LevelBuilder::Declare(engine::ComponentDecl<LevelBuilder>& d) { d.Field("cityFile", &LevelBuilder::cityFile); }

namespace {

// ---- looks of the route's markers ----

std::shared_ptr<engine::Material> Glow(const Color& c, float alpha = 1.0f) {
  auto m = std::make_shared<engine::Material>("Standard", c.WithAlpha(alpha));
  // Emission is 80 percent of the base colour, so a full channel of 1.0 emits 0.8. It ignores
  // alpha.
  m->emissionColor = Color(c.r * 0.8f, c.g * 0.8f, c.b * 0.8f);
  if (alpha < 1.0f) m->blend = engine::BlendMode::Transparent;
  return m;
}

void AddLook(GameObject* o, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material) {
  auto* r = o->AddComponent<engine::MeshRenderer>();
  r->SetMesh(std::move(mesh));
  r->SetSharedMaterial(std::move(material));
}

// A gate over the road: two posts and a bar, in the route's orange.
std::shared_ptr<engine::Mesh> GateMesh(float width) {
  MeshBuilder b;
  const Color post = Color::Hex(0xFF9F1C), bar = Color::Hex(0xFFD54A);
  for (float side : {-1.0f, 1.0f}) {
    // A box is centred on its position, so a post 5 high at y 2.5 stands on the ground. For a
    // width of 10 the posts sit at x -5 and 5.
    b.Add(MeshBuilder::Box(Vector3G(0.45f, 5.0f, 0.45f), post), Vector3G(side * width * 0.5f, 2.5f, 0),
          QuaternionG::identity, Vector3G::one);
  }
  // The extra 0.45 is one post's thickness, which brings the ends of the bar flush with the outer
  // faces of the posts.
  b.Add(MeshBuilder::Box(Vector3G(width + 0.45f, 0.6f, 0.5f), bar), Vector3G(0, 5.0f, 0), QuaternionG::identity,
        Vector3G::one);
  // Five tiles at x -4, -2, 0, 2 and 4, just above the road. Their spacing is fixed and does not
  // follow the width.
  for (int i = -2; i <= 2; ++i) {
    b.Add(MeshBuilder::Box(Vector3G(0.8f, 0.1f, 0.8f), bar), Vector3G(static_cast<float>(i) * 2.0f, 0.06f, 0),
          QuaternionG::Euler(0, 45, 0), Vector3G::one);
  }
  return b.BuildShared("route gate");
}

// Yellow chevrons on dark, pointing along +u: the banner a checkpoint
// scrolls (offsetRotation), one texture for every gate.
std::shared_ptr<engine::Texture> ChevronTexture() {
  static std::shared_ptr<engine::Texture> texture = engine::Texture::Generate(64, 16, [](int x, int y) {
    const int v = y < 8 ? y : 15 - y;  // the chevron's arm
    const bool on = ((x + 64 - v * 2) % 32) < 12;
    return on ? Color::Hex(0xFFD54A) : Color::Hex(0x1B263B);
  });
  return texture;
}

// The goal: a glowing bay with a flag.
std::shared_ptr<engine::Mesh> FinishMesh(const Vector3G& size) {
  // The mesh is laid out around the bay's centre at ground level. size.y is not used, so the
  // height of the trigger does not change the look.
  MeshBuilder b;
  const Color line = Color::Hex(0x2FBF71), flag = Color::Hex(0xF4F1DE);
  const float hx = size.x * 0.5f, hz = size.z * 0.5f;
  b.Add(MeshBuilder::Box(Vector3G(size.x, 0.08f, 0.3f), line), Vector3G(0, 0.05f, hz), QuaternionG::identity,
        Vector3G::one);
  b.Add(MeshBuilder::Box(Vector3G(size.x, 0.08f, 0.3f), line), Vector3G(0, 0.05f, -hz), QuaternionG::identity,
        Vector3G::one);
  b.Add(MeshBuilder::Box(Vector3G(0.3f, 0.08f, size.z), line), Vector3G(hx, 0.05f, 0), QuaternionG::identity,
        Vector3G::one);
  b.Add(MeshBuilder::Box(Vector3G(0.3f, 0.08f, size.z), line), Vector3G(-hx, 0.05f, 0), QuaternionG::identity,
        Vector3G::one);
  b.Add(MeshBuilder::Box(Vector3G(0.15f, 4.0f, 0.15f), flag), Vector3G(hx, 2.0f, hz), QuaternionG::identity,
        Vector3G::one);
  // The flag's outer edge lines up with the pole: for a bay 6 wide, hx is 3 and the cloth, 1.4
  // wide and centred at 2.3, spans x 1.6 to 3.0.
  b.Add(MeshBuilder::Box(Vector3G(1.4f, 0.9f, 0.08f), line), Vector3G(hx - 0.7f, 3.5f, hz), QuaternionG::identity,
        Vector3G::one);
  return b.BuildShared("route finish");
}

// The pose is a world pose even under a parent: the Reset point below a checkpoint gets the same
// pose as the checkpoint itself.
GameObject* Point(engine::Engine& e, const char* name, GameObject* parent, const CityPose& pose) {
  GameObject* p = e.CreateObject(name, parent);
  p->transform().SetPositionAndRotation(pose.position, pose.rotation());
  return p;
}

// The box is raised by half its height so that the pose marks its floor, not its middle. The Fall
// volume, 10 high at y -40, therefore fills y -40 to -30. A null tag leaves the object's tag
// untouched.
GameObject* Volume(engine::Engine& e, const std::string& name, GameObject* parent, const CityPose& pose,
                   const Vector3G& size, const char* tag) {
  GameObject* v = e.CreateObject(name, parent);
  v->transform().SetPositionAndRotation(pose.position, pose.rotation());
  if (tag != nullptr) v->SetTag(tag);
  auto* box = v->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetCenter(Vector3G(0, size.y * 0.5f, 0));
  box->SetIsTrigger(true);
  return v;
}

}  // namespace

// ---- places ----

std::optional<CityPose> LevelPlace(const CityLayout& city, const std::string& at, const std::string& pose) {
  if (const CityLandmark* l = city.Landmark(at)) {
    if (pose == "parking") return l->parking;
    if (pose == "yard") {
      // In the lot, facing the road: where a vehicle waits to set out.
      CityPose out = l->parking;
      if (l->kind != "depot") out.heading = std::fmod(out.heading + 180.0f, 360.0f);
      return out;
    }
    if (pose == "exit") {
      // Just inside the lot's driveway, facing out: the yard's gate, the
      // first place a driver setting out from the yard goes through.
      return CityPose{city.LandmarkPoint(*l, l->lotCenterU, 1.0f),
                      std::fmod(CityLayout::InwardHeading(*l) + 180.0f, 360.0f)};
    }
    if (pose == "landing" && l->hasLanding) return l->landing;
    if (pose == "door") {
      CityPose door = l->stop;
      door.position = door.position + door.right() * (city.laneOffset() + city.pavementWidth() + 1.5f);
      door.heading = std::fmod(door.heading + 90.0f, 360.0f);
      return door;
    }
    return l->stop;
  }
  return city.NodePose(at);
}

// Loads the city on first use and keeps it. A failed load leaves city_ empty, so each later call
// tries again and logs again; callers have to check for null.
const CityLayout* LevelBuilder::city() {
  if (!city_) {
    std::string error;
    city_ = CityLayout::Shared(gameObject()->engine().DataPath(cityFile), error);
    if (!city_) engine::Log::Error("LevelBuilder: cannot read the city (" + error + ")");
  }
  return city_.get();
}

std::optional<LevelScript> LevelBuilder::ScriptFor(int mode, int level) {
  return LevelScript::Load(gameObject()->engine().dataDir(), mode, level);
}

void LevelBuilder::OnCreate() {
  // Night rescue plays the career levels at night.
  const int mode = constant::currentMode == 5 ? 1 : constant::currentMode;
  const int level = constant::currentLevel;
  if (mode < 1 || mode > 3 || city() == nullptr) return;
  // A number without a readable script has no level (Load says why).
  const std::optional<LevelScript> script = ScriptFor(mode, level);
  if (!script) return;
  GameObject* built = Build(*script);
  if (built == nullptr) return;
  GamePlayscript* gameplay = gameObject()->engine().FindObjectOfType<GamePlayscript>(true);
  if (gameplay == nullptr) {
    engine::Log::Error("LevelBuilder: the level scene has no GamePlayscript to hand the level to");
    return;
  }
  GamePlayscript::ObjectList& list =
      mode == 1 ? gameplay->levels : mode == 2 ? gameplay->rescueLevel : gameplay->heliLevel;
  if (static_cast<int>(list.size()) <= level) list.resize(static_cast<size_t>(level) + 1);
  list[static_cast<size_t>(level)] = built;
  // Behind the start panel, a fly-past of the route just built.
  StartLevelPreview(gameplay->startPreview.get(), built);
}

GameObject* LevelBuilder::Build(const LevelScript& script) {
  const CityLayout* c = city();
  if (c == nullptr) return nullptr;
  engine::Engine& e = gameObject()->engine();
  const std::string label = "level " + std::to_string(script.mode) + "-" + std::to_string(script.level);

  std::optional<CityPose> startPose = LevelPlace(*c, script.start.at, script.start.pose.empty() ? "yard" : script.start.pose);
  if (!startPose) {
    engine::Log::Error("LevelBuilder: " + label + " starts at an unknown place '" + script.start.at + "'");
    return nullptr;
  }
  GameObject* root = e.CreateObject("Level " + std::to_string(script.level), gameObject());
  root->SetActive(false);  // GamePlayscript shows it
  GameObject* start = Point(e, "Start", root, *startPose);

  auto* level = root->AddComponent<LevelController>();
  level->Startposition = start;
  level->objective = script.objectives;
  level->levelTime = script.time;
  level->startControls = script.start.role;
  level->isDirectIndexofCars = script.start.truck >= 0;
  level->indexofcars = script.start.truck;
  level->isDirectIndexofthirdperson = script.start.onFoot >= 0;
  level->indexofthirdperson = script.start.onFoot;
  level->isDirectIndexofHeli = script.start.heli >= 0;
  level->indexofHeli = script.start.heli;

  // Falling off the world fails the level.
  Volume(e, "Fall", root, CityPose{Vector3G(0, -40, 0), 0}, Vector3G(4000, 10, 4000), "failed");

  GameObject* previous = nullptr;
  RouteStep* previousStep = nullptr;
  controlType role = script.start.role;  // who reaches the step, as the route goes
  engine::Ref<engine::HeliCourse> course;
  std::function<void(GameObject*)> linkNext;
  int index = 0;
  for (const LevelStep& s : script.steps) {
    std::optional<CityPose> pose = LevelPlace(*c, s.at, s.pose);
    if (!pose) {
      engine::Log::Error("LevelBuilder: " + label + " has a step at an unknown place '" + s.at + "'; skipped");
      continue;
    }
    const std::string name = s.kind + " " + std::to_string(index + 1);
    if (s.kind == "cutscene" && (s.opening || s.firstTime)) {
      TaskStepContext opening{e, *c, root, name, *pose, {}};
      BuildOpeningCutScene(opening, s);
      continue;
    }
    GameObject* step = nullptr;
    std::unique_ptr<TaskStepContext> task;
    if (s.kind == "ring") {
      // Rings in a row share one course; its end shows the step after it.
      if (!course) {
        GameObject* courseObject = e.CreateObject("Course", root);
        course = courseObject->AddComponent<engine::HeliCourse>();
        course->passTag = "Player";
        step = courseObject;
      }
      CityPose up = *pose;
      up.position.y += s.height;
      GameObject* ring = e.Instantiate(engine::TemplateRef("Heli_Ring"), course->gameObject());
      if (ring != nullptr) {
        ring->SetName(name);
        ring->transform().SetPositionAndRotation(up.position, up.rotation());
        if (auto* r = ring->GetComponent<engine::HeliCheckpoint>()) course->rings.push_back(r);
      }
      if (step == nullptr) continue;  // later rings join the course
    } else {
      course = nullptr;
      if (s.kind == "checkpoint") {
        const bool junction = c->Node(s.at) != nullptr && c->Node(s.at)->kind == CityNodeKind::Junction;
        const float w = c->roadWidth() + 2.0f;
        step = Volume(e, name, root, *pose, Vector3G(w, 5, junction ? w : 2.5f), "checkpoints");
        CityPose resetPose = *pose;
        if (junction) {
          // A junction has no heading of its own: a restart there faces the
          // way the route came in, along the grid.
          const Vector3G from = previous != nullptr ? previous->transform().position() : startPose->position;
          const Vector3G d = pose->position - from;
          if (d.x * d.x + d.z * d.z > 1.0f) {
            const float heading = std::atan2(d.x, d.z) * 57.29578f;
            resetPose.heading = std::fmod(std::round(heading / 90.0f) * 90.0f + 360.0f, 360.0f);
          }
        }
        GameObject* reset = Point(e, "Reset", step, resetPose);
        step->AddComponent<checkPoints>()->resetPosition = reset;
        GameObject* look = e.CreateObject("Gate", step);
        AddLook(look, GateMesh(w), Glow(Color::Hex(0xFF9F1C)));
        // Chevrons running along the bar, the way through.
        GameObject* banner = e.CreateObject("Chevrons", look);
        banner->transform().SetLocalPosition(Vector3G(0, 5.0f, -0.27f));
        auto chevrons = std::make_shared<engine::Material>("Standard", Color::White());
        chevrons->mainTexture = ChevronTexture();
        chevrons->mainTextureScale = engine::Vector2(w / 2.0f, 1.0f);
        chevrons->emissionColor = Color(0.5f, 0.4f, 0.2f);
        MeshBuilder strip;
        strip.Add(MeshBuilder::Box(Vector3G(w - 0.6f, 0.45f, 0.02f)), Vector3G::zero, QuaternionG::identity, Vector3G::one);
        AddLook(banner, strip.BuildShared("checkpoint banner"), chevrons);
        auto* scroll = banner->AddComponent<offsetRotation>();
        scroll->offsetMaterial = chevrons;
        scroll->scrollSpeed = 0.6f;
      } else if (s.kind == "finish") {
        const bool onFoot = s.pose == "door";
        const Vector3G size = onFoot ? Vector3G(3, 3, 3) : s.pose == "landing" ? Vector3G(12, 6, 12) : Vector3G(6, 4, 10);
        step = Volume(e, name, root, *pose, size, "Finished");
        GameObject* look = e.CreateObject("Bay", step);
        AddLook(look, FinishMesh(size), Glow(Color::Hex(0x2FBF71)));
      } else if (s.kind == "switch") {
        step = Volume(e, name, root, *pose, Vector3G(6, 4, 6), nullptr);
        CityPose placed = *pose;
        placed.position = placed.position + placed.right() * s.offset.x + placed.forward() * s.offset.z;
        // The new player stands outside the volume, so it cannot switch again.
        GameObject* spot = Point(e, "Place", root, placed);
        auto* sw = step->AddComponent<ChangeControls>();
        sw->changeControls = s.to;
        sw->isusedChangeControlsPosition = true;
        sw->PositionForChangeController = spot;
        sw->isDisableAllPlayers = !s.keepOthers;
        // The script's options, as the switch trigger has them; the change
        // effect always comes with its delayed switch (alone, the trigger
        // would not switch at all).
        sw->isChangeParticle = s.particle;
        sw->isDisableCurrentPlayer = s.particle || s.hideCurrent;
        sw->isLockedTpsplayerControls = s.lockStance;
        sw->isFireButtonControls = s.fireButtons;
        sw->isKinatictrue = s.freeze;
        sw->isKinaticfalse = !s.freeze;
        sw->isUsedcontrolsIndex = s.index >= 0;
        sw->index = std::max(s.index, 0);
        sw->isSetCameraVale = s.cameraDistance > 0.0f;
        sw->distanceCamera = s.cameraDistance > 0.0f ? s.cameraDistance : sw->distanceCamera;
        sw->isEnableCutSceneCamera = s.cutsceneCamera;
        sw->isEnableHeliFirebtn = s.heliFire;
        sw->isEnableControls = s.controls;
        sw->isShowTargetArrowThis = s.arrow;
        GameObject* look = e.CreateObject("Marker", step);
        AddLook(look, FinishMesh(Vector3G(5, 4, 5)), Glow(Color::Hex(0x3D8BFF)));
        // A ring on the ground that keeps pulsing out from the marker: the
        // spot to step into.
        GameObject* beacon = e.CreateObject("Beacon", step);
        MeshBuilder ring;
        ring.Add(MeshBuilder::Cylinder(2.4f, 0.05f, 24, true, Color::Hex(0x3D8BFF)), Vector3G(0, 0.05f, 0),
                 QuaternionG::identity, Vector3G::one);
        AddLook(beacon, ring.BuildShared("switch beacon"), Glow(Color::Hex(0x3D8BFF), 0.45f));
        auto* pulse = beacon->AddComponent<TweenManager3D>();
        pulse->isPosition = false;
        pulse->isScale = true;
        pulse->startScale = 0.4f;
        pulse->endscale = 1.15f;
        pulse->duration = 1.4f;
        pulse->ease = engine::Ease::OutCubic;
        pulse->isLoopable = true;
      } else {
        task = std::make_unique<TaskStepContext>(TaskStepContext{e, *c, root, name, *pose, {}});
        task->role = role;
        step = BuildTaskStep(*task, s);
        if (step == nullptr) {
          engine::Log::Warning("LevelBuilder: " + label + " has a step of unknown kind '" + s.kind + "'; skipped");
          continue;
        }
      }
    }
    auto* routeStep = step->AddComponent<RouteStep>();
    if (const CityLandmark* l = c->Landmark(s.at); l != nullptr && (s.pose == "parking" || s.pose == "door")) {
      // The way in, for a driver: the lane in front of the driveway and a
      // point just inside the lot; on foot, the kerb at the entrance.
      CityPose onRoad = l->stop;
      if (s.pose == "parking") onRoad.position = c->LandmarkPoint(*l, l->lotCenterU, -(c->pavementWidth() + c->laneOffset()));
      GameObject* approach = Point(e, "Approach", step, onRoad);
      if (s.pose == "parking") {
        CityPose inside = l->stop;
        inside.position = c->LandmarkPoint(*l, l->lotCenterU, 3.0f);
        Point(e, "Gate", approach, inside);
      }
      routeStep->approach = approach;
    }
    routeStep->kind = s.kind;  // a row of rings is one "ring" step: their course
    routeStep->index = index;
    routeStep->hideWhenReached = s.kind == "switch";
    routeStep->message = s.message;
    if (task) FinishTaskStep(*task, s, step, *routeStep);
    if (s.kind == "switch") role = s.to;
    if (s.kind == "ladder") role = controlType::Thirdperson;  // up in the basket
    if (routeStep->hazard) {
      // Not on the way: there from the start, never shown by a step before.
      ++index;
      continue;
    }
    if (previousStep != nullptr) previousStep->next = step;
    if (linkNext) linkNext(step);
    linkNext = task ? task->linkNext : nullptr;
    if (previous != nullptr) step->SetActive(false);  // shown when the step before is reached
    if (s.kind == "ring") {
      engine::Ref<RouteStep> self(routeStep);
      course->onCourseComplete.Subscribe([self](engine::HeliCourse&) {
        if (RouteStep* r = self.get()) r->Reach();
      });
      // The route arrow leads ring by ring: first the first ring, then each
      // next one as a ring is passed (the course object itself stands at
      // the level's origin, nowhere a pilot should fly).
      if (!course->rings.empty() && course->rings.front()) routeStep->goal = course->rings.front()->gameObject();
      course->onRingPassed.Subscribe([](engine::HeliCourse& c, int) {
        GameManager* gm = GameManager::instance();
        engine::HeliCheckpoint* next = c.current();
        if (gm != nullptr && gm->arrowControl && next != nullptr) gm->arrowControl->setTarget(next->gameObject());
      });
    }
    previous = step;
    previousStep = routeStep;
    ++index;
  }
  return root;
}

#include "career/level_task_steps.h"

#include <algorithm>
#include <cmath>

#include "career/change_controls.h"
#include "career/city/city_layout.h"
#include "career/cut_scene_controller.h"
#include "career/door_handler.h"
#include "career/fire_controls.h"
#include "career/level_script.h"
#include "career/parking_points.h"
#include "career/passanger_move.h"
#include "career/route_step.h"
#include "career/traffic_controller.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/character/animator.h"
#include "engine/core/engine.h"
#include "engine/path/path.h"
#include "engine/path/path_follower.h"
#include "engine/path/wheel_spinner.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/timeline/timeline.h"
#include "engine/ui/text.h"

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;

namespace {

// ---- looks and volumes ----

std::shared_ptr<engine::Material> Lit(const Color& c, float glow = 0.0f) {
  auto m = std::make_shared<engine::Material>("Standard", c);
  if (glow > 0.0f) m->emissionColor = Color(c.r * glow, c.g * glow, c.b * glow);
  return m;
}

void AddLook(GameObject* o, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material) {
  auto* r = o->AddComponent<engine::MeshRenderer>();
  r->SetMesh(std::move(mesh));
  r->SetSharedMaterial(std::move(material));
}

GameObject* Point(engine::Engine& e, const std::string& name, GameObject* parent, const Vector3G& p, float heading) {
  GameObject* o = e.CreateObject(name, parent);
  o->transform().SetPositionAndRotation(p, CityPose{p, heading}.rotation());
  return o;
}

engine::BoxCollider* AddBox(GameObject* o, const Vector3G& size, bool trigger, float lift = -1.0f) {
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetCenter(Vector3G(0, lift < 0 ? size.y * 0.5f : lift, 0));
  box->SetIsTrigger(trigger);
  return box;
}

GameObject* Volume(TaskStepContext& ctx, const std::string& name, const CityPose& pose, const Vector3G& size,
                   const char* tag) {
  GameObject* v = Point(ctx.engine, name, ctx.root, pose.position, pose.heading);
  if (tag != nullptr) v->SetTag(tag);
  AddBox(v, size, true);
  return v;
}

// A painted bay on the ground with a "P" post.
std::shared_ptr<engine::Mesh> BayMesh(const Vector3G& size, const Color& line) {
  MeshBuilder b;
  const float hx = size.x * 0.5f, hz = size.z * 0.5f;
  const Color white = Color::Hex(0xF4F1DE);
  for (float z : {-hz, hz}) b.Add(MeshBuilder::Box(Vector3G(size.x, 0.06f, 0.25f), line), Vector3G(0, 0.04f, z), QuaternionG::identity, Vector3G::one);
  for (float x : {-hx, hx}) b.Add(MeshBuilder::Box(Vector3G(0.25f, 0.06f, size.z), line), Vector3G(x, 0.04f, 0), QuaternionG::identity, Vector3G::one);
  b.Add(MeshBuilder::Box(Vector3G(0.12f, 3.2f, 0.12f), white), Vector3G(hx + 0.4f, 1.6f, hz), QuaternionG::identity, Vector3G::one);
  b.Add(MeshBuilder::Box(Vector3G(1.1f, 1.1f, 0.1f), line), Vector3G(hx + 0.4f, 3.2f, hz), QuaternionG::identity, Vector3G::one);
  b.Add(MeshBuilder::Box(Vector3G(0.16f, 0.7f, 0.12f), white), Vector3G(hx + 0.25f, 3.2f, hz - 0.06f), QuaternionG::identity, Vector3G::one);
  b.Add(MeshBuilder::Box(Vector3G(0.35f, 0.16f, 0.12f), white), Vector3G(hx + 0.4f, 3.45f, hz - 0.06f), QuaternionG::identity, Vector3G::one);
  return b.BuildShared("parking bay");
}

// A cut-scene object: the controller and its timeline, hidden until shown.
struct CutScene {
  GameObject* object = nullptr;
  CutSceneController* controller = nullptr;
  engine::Timeline* timeline = nullptr;
};

CutScene MakeCutScene(TaskStepContext& ctx, const std::string& name, float seconds) {
  CutScene c;
  c.object = ctx.engine.CreateObject(name, ctx.root);
  c.object->SetActive(false);
  c.controller = c.object->AddComponent<CutSceneController>();
  c.timeline = c.object->AddComponent<engine::Timeline>();
  c.timeline->duration = seconds;
  c.timeline->camera = ctx.engine.Find("Cameras/CutSceneCamera");
  if (GameObject* subtitle = ctx.engine.Find("Canvas/CutSceneBars/Subtitle")) {
    c.timeline->subtitleText = subtitle->GetComponent<engine::Text>();
  }
  return c;
}

// A shot from `from` to `to`, looking at `look`.
void AddShot(CutScene& c, const std::string& name, float start, float seconds, const Vector3G& from, const Vector3G& to,
             const Vector3G& look) {
  GameObject* shot = c.object->engine().CreateObject(name, c.object);
  GameObject* a = c.object->engine().CreateObject("From", shot);
  a->transform().SetPosition(from);
  GameObject* b = c.object->engine().CreateObject("To", shot);
  b->transform().SetPosition(to);
  GameObject* l = c.object->engine().CreateObject("Look", shot);
  l->transform().SetPosition(look);
  engine::CameraShot s;
  s.start = start;
  s.duration = seconds;
  s.from = a;
  s.to = b;
  s.lookAt = l;
  c.timeline->shots.push_back(s);
}

// A slow half circle round a point, seen from above the street.
void OrbitShots(CutScene& c, const CityPose& at, float seconds) {
  const Vector3G centre = at.position + Vector3G(0, 1.5f, 0);
  const Vector3G f = at.forward(), r = at.right();
  const Vector3G a = centre - f * 14.0f - r * 6.0f + Vector3G(0, 6.0f, 0);
  const Vector3G b = centre - r * 14.0f + Vector3G(0, 8.0f, 0);
  const Vector3G d = centre + f * 14.0f - r * 6.0f + Vector3G(0, 6.0f, 0);
  AddShot(c, "Shot 1", 0.0f, seconds * 0.5f, a, b, centre);
  AddShot(c, "Shot 2", seconds * 0.5f, seconds * 0.5f, b, d, centre);
}

void Subtitles(CutScene& c, const std::vector<std::string>& lines, float seconds) {
  if (lines.empty()) return;
  const float each = seconds / static_cast<float>(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    engine::SubtitleClip clip;
    clip.start = each * static_cast<float>(i) + 0.15f;
    clip.duration = each - 0.3f;
    clip.fadeIn = 0.25f;
    clip.fadeOut = 0.25f;
    clip.subtitleText = lines[i];
    c.timeline->subtitles.push_back(clip);
  }
}

void ShowOnEvent(engine::UiEventList& event, GameObject* target) {
  engine::UiPersistentCall call;
  call.target = target;
  call.component = "GameObject";
  call.method = "SetActive";
  call.argument = engine::UiArgument::Bool(true);
  event.AddPersistentCall(call);
}

// The kerb side of a pose: where the entrance of its building is.
Vector3G Kerbside(const TaskStepContext& ctx, const CityPose& stop, float extra) {
  return stop.position + stop.right() * (ctx.city.laneOffset() + ctx.city.pavementWidth() + extra);
}

// ---- parking ----

GameObject* Parking(TaskStepContext& ctx, const LevelStep& s) {
  const Vector3G size(5.5f, 4.0f, 10.0f);
  GameObject* v = Volume(ctx, ctx.name, ctx.pose, size, nullptr);
  GameObject* look = ctx.engine.CreateObject("Bay", v);
  AddLook(look, BayMesh(size, Color::Hex(0x3D8BFF)), Lit(Color::Hex(0x3D8BFF), 0.7f));
  auto* p = v->AddComponent<ParkingPoints>();
  p->isShowParkingFiller = s.filler;
  p->isDisableControlsOnParkingFiller = s.filler;
  p->isDirectComplete = s.win;
  p->isKinatic = s.filler || s.freeze;
  if (s.filler) {
    // The bar fills, then a short look at the parked truck hands the
    // controls back and the next step shows.
    CutScene after = MakeCutScene(ctx, ctx.name + " done", 2.0f);
    after.controller->isEnableAllControlsOnCutSceneEnd = true;
    after.controller->isOtherCutScene = true;
    const Vector3G c = ctx.pose.position + Vector3G(0, 1.0f, 0);
    AddShot(after, "Shot", 0.0f, 2.0f, c - ctx.pose.forward() * 11.0f + ctx.pose.right() * 5.0f + Vector3G(0, 5, 0),
            c - ctx.pose.forward() * 8.0f - ctx.pose.right() * 5.0f + Vector3G(0, 4, 0), c);
    ShowOnEvent(p->onTrigerEnter, after.object);
  }
  return v;
}

// ---- gate ----

// A swing gate across a lot's driveway: the trigger volume turns on the
// hinge post with the leaf as its child, and is square so its turning does
// not move the ground it watches.
GameObject* Gate(TaskStepContext& ctx, const LevelStep&, const CityLandmark& l) {
  const float width = 7.0f;
  const float inward = CityLayout::InwardHeading(l);
  const CityPose mid{ctx.city.LandmarkPoint(l, l.lotCenterU, 2.5f), inward};
  const Vector3G hinge = mid.position - mid.right() * (width * 0.5f);
  GameObject* v = Point(ctx.engine, ctx.name, ctx.root, hinge, inward);
  v->SetTag("gate");
  AddBox(v, Vector3G(width * 2.0f, 4.0f, width * 2.0f), true);
  auto* door = v->AddComponent<doorHandler>();
  door->isGate = true;
  door->closeGateValue = Vector3G(0, inward, 0);
  door->openGateValue = Vector3G(0, inward - 100.0f, 0);  // swings into the lot
  door->GateSpeed = 1.0f;
  MeshBuilder b;
  const Color red = Color::Hex(0xD62828), white = Color::Hex(0xF4F1DE), post = Color::Hex(0x5C677D);
  b.Add(MeshBuilder::Box(Vector3G(0.3f, 2.2f, 0.3f), post), Vector3G(0, 1.1f, 0), QuaternionG::identity, Vector3G::one);
  for (int i = 0; i < 7; ++i) {
    b.Add(MeshBuilder::Box(Vector3G(width / 7.0f, 0.35f, 0.12f), i % 2 == 0 ? red : white),
          Vector3G((static_cast<float>(i) + 0.5f) * width / 7.0f, 1.05f, 0), QuaternionG::identity, Vector3G::one);
  }
  b.Add(MeshBuilder::Box(Vector3G(width, 0.12f, 0.1f), post), Vector3G(width * 0.5f, 0.55f, 0), QuaternionG::identity, Vector3G::one);
  b.Add(MeshBuilder::Box(Vector3G(0.12f, 1.1f, 0.12f), post), Vector3G(width - 0.1f, 0.55f, 0), QuaternionG::identity, Vector3G::one);
  GameObject* leaf = ctx.engine.CreateObject("Leaf", v);
  AddLook(leaf, b.BuildShared("gate leaf"), Lit(Color::White()));
  // The other post, where the leaf rests when shut.
  GameObject* far = Point(ctx.engine, "Post", ctx.root, hinge + mid.right() * width, inward);
  MeshBuilder postMesh;
  postMesh.Add(MeshBuilder::Box(Vector3G(0.3f, 2.2f, 0.3f), post), Vector3G(0, 1.1f, 0), QuaternionG::identity,
               Vector3G::one);
  AddLook(far, postMesh.BuildShared("gate post"), Lit(Color::White()));
  return v;
}

// ---- seat belt ----

GameObject* SeatBelt(TaskStepContext& ctx, const LevelStep&) {
  const bool junction = ctx.city.Node(ctx.name) != nullptr;
  const float w = ctx.city.roadWidth() + 2.0f;
  GameObject* v = Volume(ctx, ctx.name, ctx.pose, Vector3G(w, 5, junction ? w : 3.0f), "SeatBeltCheck");
  auto* source = v->AddComponent<engine::AudioSource>();
  source->SetClip(engine::AudioClipLibrary::Get("checkpoint"));
  source->SetPlayOnAwake(false);
  // A blue gantry with a belt sign over the road.
  MeshBuilder b;
  const Color blue = Color::Hex(0x1D4ED8), white = Color::Hex(0xF4F1DE);
  for (float side : {-1.0f, 1.0f}) {
    b.Add(MeshBuilder::Box(Vector3G(0.35f, 5.6f, 0.35f), blue), Vector3G(side * w * 0.5f, 2.8f, 0), QuaternionG::identity, Vector3G::one);
  }
  b.Add(MeshBuilder::Box(Vector3G(w, 0.4f, 0.4f), blue), Vector3G(0, 5.6f, 0), QuaternionG::identity, Vector3G::one);
  b.Add(MeshBuilder::Box(Vector3G(2.2f, 1.5f, 0.12f), blue), Vector3G(0, 4.7f, 0), QuaternionG::identity, Vector3G::one);
  b.Add(MeshBuilder::Box(Vector3G(0.22f, 1.3f, 0.14f), white), Vector3G(0, 4.7f, 0), QuaternionG::Euler(0, 0, 35), Vector3G::one);
  b.Add(MeshBuilder::Box(Vector3G(0.5f, 0.5f, 0.14f), white), Vector3G(0, 5.2f, 0), QuaternionG::identity, Vector3G::one);
  GameObject* look = ctx.engine.CreateObject("Gantry", v);
  AddLook(look, b.BuildShared("seat belt gantry"), Lit(Color::White(), 0.2f));
  return v;
}

}  // namespace

engine::GameObject* BuildTaskStep(TaskStepContext& ctx, const LevelStep& s) {
  if (s.kind == "parking") return Parking(ctx, s);
  if (s.kind == "gate") {
    const CityLandmark* l = ctx.city.Landmark(s.at);
    if (l == nullptr) {
      engine::Log::Error("LevelBuilder: a gate needs a place with a lot, not '" + s.at + "'");
      return nullptr;
    }
    return Gate(ctx, s, *l);
  }
  if (s.kind == "seatbelt") return SeatBelt(ctx, s);
  return nullptr;
}

void FinishTaskStep(TaskStepContext& ctx, const LevelStep& s, engine::GameObject* object, RouteStep& route) {
  if (s.kind == "parking" && s.filler) {
    // Reached once the bar is full and its cut-scene has played.
    route.reachOnTouch = false;
    route.watch = object->GetComponent<ParkingPoints>()->onTrigerEnter.persistentCalls().front().target;
  }
  if (s.kind == "gate") {
    const CityLandmark* l = ctx.city.Landmark(s.at);
    GameObject* through = Point(ctx.engine, "Through", object->parent(), ctx.city.LandmarkPoint(*l, l->lotCenterU, 7.0f),
                                CityLayout::InwardHeading(*l));
    route.goal = through;
    CityPose onRoad = l->stop;
    onRoad.position = ctx.city.LandmarkPoint(*l, l->lotCenterU, -(ctx.city.pavementWidth() + ctx.city.laneOffset()));
    route.approach = Point(ctx.engine, "Approach", object->parent(), onRoad.position, onRoad.heading);
  }
}

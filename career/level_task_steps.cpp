#include "career/level_task_steps.h"

#include <algorithm>
#include <cmath>

#include "career/change_controls.h"
#include "career/city/city_layout.h"
#include "career/cut_scene_controller.h"
#include "career/door_handler.h"
#include "career/envirnment_controller.h"
#include "career/level_small_parts.h"
#include "career/fire_controls.h"
#include "career/level_controller.h"
#include "common/constant.h"
#include "career/level_script.h"
#include "career/level_step_parts.h"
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
using namespace level_step_parts;

namespace {

// ---- parking ----

GameObject* Parking(TaskStepContext& ctx, const LevelStep& s) {
  const Vector3G size(5.5f, 4.0f, 10.0f);
  GameObject* v = Volume(ctx, ctx.name, ctx.pose, size, nullptr);
  GameObject* look = ctx.engine.CreateObject("Bay", v);
  std::shared_ptr<engine::Material> paint = Lit(Color::Hex(0x3D8BFF), 0.7f);
  AddLook(look, BayMesh(size, Color::Hex(0x3D8BFF)), paint);
  auto* p = v->AddComponent<ParkingPoints>();
  p->isShowParkingFiller = s.filler;
  p->isDisableControlsOnParkingFiller = s.filler;
  p->isDirectComplete = s.win;
  p->isKinatic = s.filler || s.freeze;
  if (p->isKinatic && s.pose == "stop") {
    // Held at a kerb: lined up with it, whichever way the truck came in (a
    // ladder or passengers need the kerb on its right).
    p->isChangeposition = true;
    p->playerTransformPosition = Point(ctx.engine, "Spot", v, ctx.pose.position, ctx.pose.heading);
  }
  if (s.filler) {
    // The bar fills, then a short look at the parked truck hands the
    // controls back and the next step shows.
    CutScene after = MakeCutScene(ctx, ctx.name + " done", 2.0f);
    after.controller->isEnableAllControlsOnCutSceneEnd = true;
    after.controller->isOtherCutScene = true;
    const Vector3G c = ctx.pose.position + Vector3G(0, 1.0f, 0);
    AddShot(after, "Shot", 0.0f, 2.0f, c - ctx.pose.forward() * 11.0f + ctx.pose.right() * 5.0f + Vector3G(0, 5, 0),
            c - ctx.pose.forward() * 8.0f - ctx.pose.right() * 5.0f + Vector3G(0, 4, 0), c);
    // The bay turns green while the camera looks on, and its marking is
    // cleared at the end of the shot (the bay is used up).
    auto* green = after.object->AddComponent<ColorShaderChange>();
    green->colors = Color::Hex(0x2FBF71);
    green->materialColor = {paint};
    green->colorchangeSpeed = 1.2f;
    look->AddComponent<DisableAnim>();
    Signal(after, 1.9f, look, "DisableAnim", "EndAnim");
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
  // Shut, the leaf bars the driveway; it swings with the gate as a kinematic
  // body, so what it meets is pushed aside rather than passed through.
  AddBox(leaf, Vector3G(width, 1.3f, 0.3f), false)->SetCenter(Vector3G(width * 0.5f, 0.85f, 0));
  leaf->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  // The other post, where the leaf rests when shut.
  GameObject* far = Point(ctx.engine, "Post", ctx.root, hinge + mid.right() * width, inward);
  MeshBuilder postMesh;
  postMesh.Add(MeshBuilder::Box(Vector3G(0.3f, 2.2f, 0.3f), post), Vector3G(0, 1.1f, 0), QuaternionG::identity,
               Vector3G::one);
  AddLook(far, postMesh.BuildShared("gate post"), Lit(Color::White()));
  // Somebody else uses the gate too: a van waiting in the yard.
  BuildYardVan(ctx, l, v);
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

// ---- cut-scene ----

// A place that plays a cut-scene when the player gets there: the camera
// flies round while the subtitles run; the player is held meanwhile.
GameObject* CutSceneStep(TaskStepContext& ctx, const LevelStep& s) {
  GameObject* v = Volume(ctx, ctx.name, ctx.pose, Vector3G(8.0f, 5.0f, 12.0f), nullptr);
  auto* p = v->AddComponent<ParkingPoints>();
  p->isPlaySound = false;
  const float seconds = std::max(1.0f, s.seconds);
  CutScene scene = MakeCutScene(ctx, ctx.name + " scene", seconds);
  scene.controller->isDisableAllControls = true;
  scene.controller->isEnableAllControlsOnCutSceneEnd = !s.win;
  scene.controller->isOtherCutScene = !s.win;
  scene.controller->isWinCutScene = s.win;
  scene.controller->cutscenePlay = CutSceneName::CutSceneTriminal;
  if (s.message >= 0) {
    scene.controller->isShowMessageAfterCutSceneComplete = true;
    scene.controller->messageIndex = s.message;
  }
  OrbitShots(scene, ctx.pose, seconds);
  Subtitles(scene, s.subtitles, seconds);
  ShowOnEvent(p->onTrigerEnter, scene.object);
  // A ring of flags marks the place.
  GameObject* look = ctx.engine.CreateObject("Marker", v);
  AddLook(look, BayMesh(Vector3G(6.0f, 4.0f, 10.0f), Color::Hex(0x9B5DE5)), Lit(Color::Hex(0x9B5DE5), 0.7f));
  return v;
}

// ---- fail zone ----

GameObject* FailZone(TaskStepContext& ctx, const LevelStep&) {
  const float w = ctx.city.roadWidth() + 2.0f;
  GameObject* v = Volume(ctx, ctx.name, ctx.pose, Vector3G(w, 4.0f, 8.0f), "failed");
  // Striped barriers and a red glow on the road: keep out.
  MeshBuilder b;
  const Color red = Color::Hex(0xD62828), white = Color::Hex(0xF4F1DE);
  for (int i = 0; i < 6; ++i) {
    const float x = (static_cast<float>(i) - 2.5f) * (w / 6.0f);
    b.Add(MeshBuilder::Box(Vector3G(w / 6.0f - 0.2f, 0.5f, 0.3f), i % 2 == 0 ? red : white), Vector3G(x, 0.9f, -4.0f),
          QuaternionG::identity, Vector3G::one);
    b.Add(MeshBuilder::Box(Vector3G(w / 6.0f - 0.2f, 0.5f, 0.3f), i % 2 == 0 ? white : red), Vector3G(x, 0.9f, 4.0f),
          QuaternionG::identity, Vector3G::one);
  }
  b.Add(MeshBuilder::Box(Vector3G(w, 0.04f, 8.0f), Color::Hex(0x7A1010)), Vector3G(0, 0.03f, 0), QuaternionG::identity,
        Vector3G::one);
  GameObject* look = ctx.engine.CreateObject("Barriers", v);
  AddLook(look, b.BuildShared("fail zone"), Lit(Color::White(), 0.3f));
  return v;
}

}  // namespace

void BuildOpeningCutScene(TaskStepContext& ctx, const LevelStep& s) {
  auto* level = ctx.root->GetComponent<LevelController>();
  if (level == nullptr) return;
  const float seconds = std::max(1.0f, s.seconds);
  CutScene scene = MakeCutScene(ctx, ctx.name + (s.firstTime ? " first time" : " opening"), seconds);
  scene.controller->isStartCutScene = true;
  scene.controller->isDisableAllControls = true;
  scene.controller->isEnableAllControlsOnCutSceneEnd = true;
  scene.controller->cutscenePlay = s.firstTime ? CutSceneName::MainCutSceneOnlyPlayFirstTime : CutSceneName::NON;
  if (s.message >= 0) {
    scene.controller->isShowMessageAfterCutSceneComplete = true;
    scene.controller->messageIndex = s.message;
  }
  OrbitShots(scene, ctx.pose, seconds);
  Subtitles(scene, s.subtitles, seconds);
  if (s.firstTime) {
    level->isFirstTimCutScene = true;
    level->FirstTimeCutScene = scene.object;
    // Without an opening of its own the level plays a start cut-scene only
    // the first time, when this one takes the first place.
    if (level->CutScenes.empty()) level->isCutSceneOnstart = constant::getSavedInt("firstTimecutScene") == 0;
  } else {
    level->CutScenes.insert(level->CutScenes.begin(), scene.object);
    level->isCutSceneOnstart = true;
  }
}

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
  if (s.kind == "cutscene") return CutSceneStep(ctx, s);
  if (s.kind == "fail") return FailZone(ctx, s);
  if (GameObject* street = BuildStreetStep(ctx, s)) return street;
  return BuildFireStep(ctx, s);
}

void FinishTaskStep(TaskStepContext& ctx, const LevelStep& s, engine::GameObject* object, RouteStep& route) {
  if (s.kind == "pickup" || s.kind == "dropoff" || s.kind == "cutscene") {
    // Reached once its cut-scene has played.
    route.reachOnTouch = false;
    route.watch = object->GetComponent<ParkingPoints>()->onTrigerEnter.persistentCalls().front().target;
  }
  if (s.kind == "ladder") {
    route.reachOnTouch = false;
    route.untilLadderRaised = true;
  }
  if (s.kind == "fire") {
    route.reachOnTouch = false;
    std::vector<FireControls*> fires;
    object->GetComponentsInChildren<FireControls>(fires, true);
    if (!fires.empty()) route.watch = fires.back()->gameObject();
  }
  if (s.kind == "fail") route.hazard = true;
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

/*
 * Assembles task steps from engine objects: trigger volumes, visible meshes and cut-scenes. A step
 * usually starts with Volume, which is a Point with a trigger box, and gets its mesh and material
 * through AddLook. A cut-scene must start with MakeCutScene, because AddShot, Subtitles and Signal
 * all append to the timeline it creates. ShowOnEvent then links the hidden cut-scene to the event
 * that switches it on. The helpers keep no state between calls, so everything they build lives in
 * the objects passed in or returned.
 */
#include "career/level_step_parts.h"

#include "career/city/city_layout.h"
#include "career/cut_scene_controller.h"
#include "career/level_task_steps.h"
#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/timeline/timeline.h"
#include "engine/ui/text.h"

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;

namespace level_step_parts {


// Each call makes a new material, so a caller can recolour one look later without touching others.
// A glow of zero or less leaves the emission at its default.
std::shared_ptr<engine::Material> Lit(const Color& c, float glow) {
  auto m = std::make_shared<engine::Material>("Standard", c);
  if (glow > 0.0f) m->emissionColor = Color(c.r * glow, c.g * glow, c.b * glow);
  return m;
}

void AddLook(GameObject* o, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material) {
  auto* r = o->AddComponent<engine::MeshRenderer>();
  r->SetMesh(std::move(mesh));
  r->SetSharedMaterial(std::move(material));
}

// With `local` the pose is relative to the parent, as for a car's wheels; otherwise it is set in
// world space after parenting, so the parent's own pose does not shift it.
GameObject* Point(engine::Engine& e, const std::string& name, GameObject* parent, const Vector3G& p, float heading,
                  bool local) {
  GameObject* o = e.CreateObject(name, parent);
  if (local) {
    o->transform().SetLocalPosition(p);
    o->transform().SetLocalRotation(CityPose{p, heading}.rotation());
  } else {
    o->transform().SetPositionAndRotation(p, CityPose{p, heading}.rotation());
  }
  return o;
}

engine::BoxCollider* AddBox(GameObject* o, const Vector3G& size, bool trigger, float lift) {
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  // A negative lift means the box stands on the object's origin: a height of 4 puts the centre at
  // 2. Zero or more is taken as the centre height itself.
  box->SetCenter(Vector3G(0, lift < 0 ? size.y * 0.5f : lift, 0));
  box->SetIsTrigger(trigger);
  return box;
}

// A null tag leaves the object's tag untouched. The default lift makes the volume reach up from
// the pose's ground height.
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
  // Centred at 0.04 and 0.06 thick, the lines span 0.01 to 0.07, just clear of the ground. Only x
  // and z of `size` shape the bay.
  for (float z : {-hz, hz}) b.Add(MeshBuilder::Box(Vector3G(size.x, 0.06f, 0.25f), line), Vector3G(0, 0.04f, z), QuaternionG::identity, Vector3G::one);
  for (float x : {-hx, hx}) b.Add(MeshBuilder::Box(Vector3G(0.25f, 0.06f, size.z), line), Vector3G(x, 0.04f, 0), QuaternionG::identity, Vector3G::one);
  b.Add(MeshBuilder::Box(Vector3G(0.12f, 3.2f, 0.12f), white), Vector3G(hx + 0.4f, 1.6f, hz), QuaternionG::identity, Vector3G::one);
  b.Add(MeshBuilder::Box(Vector3G(1.1f, 1.1f, 0.1f), line), Vector3G(hx + 0.4f, 3.2f, hz), QuaternionG::identity, Vector3G::one);
  // The letter's strokes are shifted towards -z so that they stand out from the board on the side
  // facing a truck driving in.
  b.Add(MeshBuilder::Box(Vector3G(0.16f, 0.7f, 0.12f), white), Vector3G(hx + 0.25f, 3.2f, hz - 0.06f), QuaternionG::identity, Vector3G::one);
  b.Add(MeshBuilder::Box(Vector3G(0.35f, 0.16f, 0.12f), white), Vector3G(hx + 0.4f, 3.45f, hz - 0.06f), QuaternionG::identity, Vector3G::one);
  return b.BuildShared("parking bay");
}

CutScene MakeCutScene(TaskStepContext& ctx, const std::string& name, float seconds) {
  CutScene c;
  c.object = ctx.engine.CreateObject(name, ctx.root);
  // Switched off before the components are added, so they go onto an inactive object that is shown
  // later.
  c.object->SetActive(false);
  c.controller = c.object->AddComponent<CutSceneController>();
  c.timeline = c.object->AddComponent<engine::Timeline>();
  c.timeline->duration = seconds;
  // The cut-scene camera and the subtitle line are the level scene's; the
  // cut-scene finds them when it starts (CutSceneController).
  return c;
}

// A shot from `from` to `to`, looking at `look`.
void AddShot(CutScene& c, const std::string& name, float start, float seconds, const Vector3G& from, const Vector3G& to,
             const Vector3G& look) {
  // The shot refers to marker objects, not coordinates. They sit under the cut-scene object but
  // are placed at world positions.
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
  // The camera passes on the left of the pose: from 14 behind, to 14 out at the side, to 14 ahead.
  // Both shots share `b`, so the view does not jump halfway.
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
    // Each line is inset by 0.15 s at both ends of its share. Two lines over 8 s get 4 s each: the
    // first runs from 0.15 to 3.85, the second starts at 4.15. A share must be longer than 0.3 s
    // to leave any display time.
    clip.start = each * static_cast<float>(i) + 0.15f;
    clip.duration = each - 0.3f;
    clip.fadeIn = 0.25f;
    clip.fadeOut = 0.25f;
    clip.subtitleText = lines[i];
    c.timeline->subtitles.push_back(clip);
  }
}

// Component and method are matched by name as strings, so renaming either in its class means
// changing the callers here too; the compiler will not notice.
void Signal(CutScene& c, float time, GameObject* target, const std::string& component, const std::string& method) {
  engine::TimelineSignal signal;
  signal.time = time;
  engine::UiPersistentCall call;
  call.target = target;
  call.component = component;
  call.method = method;
  signal.onReached.AddPersistentCall(call);
  c.timeline->signals.push_back(std::move(signal));
}

// FinishTaskStep takes the target of the first persistent call on a parking event as the object to
// watch, so for those steps this call must be added before any other.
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

}  // namespace level_step_parts

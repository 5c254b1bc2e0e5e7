#pragma once
// The parts the task steps of a level are made of: looks, points, trigger
// volumes, cut-scenes with their camera shots and subtitles.

#include <memory>
#include <string>
#include <vector>

#include "career/city/city_types.h"
#include "engine/core/color.h"
#include "engine/ui/ui_event.h"
#include "math/vector3g.h"

class CutSceneController;
struct TaskStepContext;

namespace engine {
class BoxCollider;
class Engine;
class GameObject;
class Material;
class Mesh;
class Timeline;
}  // namespace engine

namespace level_step_parts {

std::shared_ptr<engine::Material> Lit(const engine::Color& c, float glow = 0.0f);
void AddLook(engine::GameObject* o, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material);
// A point at a world position and heading (local when `local`).
engine::GameObject* Point(engine::Engine& e, const std::string& name, engine::GameObject* parent, const Vector3G& p,
                          float heading, bool local = false);
engine::BoxCollider* AddBox(engine::GameObject* o, const Vector3G& size, bool trigger, float lift = -1.0f);
engine::GameObject* Volume(TaskStepContext& ctx, const std::string& name, const CityPose& pose, const Vector3G& size,
                           const char* tag);
// A painted bay on the ground with a "P" post.
std::shared_ptr<engine::Mesh> BayMesh(const Vector3G& size, const engine::Color& line);

// A cut-scene object: the controller and its timeline, hidden until shown.
struct CutScene {
  engine::GameObject* object = nullptr;
  CutSceneController* controller = nullptr;
  engine::Timeline* timeline = nullptr;
};
CutScene MakeCutScene(TaskStepContext& ctx, const std::string& name, float seconds);
// A shot moving from `from` to `to`, looking at `look`.
void AddShot(CutScene& c, const std::string& name, float start, float seconds, const Vector3G& from,
             const Vector3G& to, const Vector3G& look);
// A slow half circle round a place, seen from above the street.
void OrbitShots(CutScene& c, const CityPose& at, float seconds);
// One subtitle per line, spread evenly over the cut-scene.
void Subtitles(CutScene& c, const std::vector<std::string>& lines, float seconds);
void ShowOnEvent(engine::UiEventList& event, engine::GameObject* target);
// A signal on the cut-scene's timeline: at `time` it calls `method` of
// `component` on `target` (an animation event).
void Signal(CutScene& c, float time, engine::GameObject* target, const std::string& component, const std::string& method);
// The kerb side of a stop, `extra` metres past the pavement.
Vector3G Kerbside(const TaskStepContext& ctx, const CityPose& stop, float extra);

}  // namespace level_step_parts

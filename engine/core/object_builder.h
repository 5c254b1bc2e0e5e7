#pragma once
// Builds scene objects from their JSON description (scene files and
// templates). Objects are built inactive; references are resolved once the
// whole file exists, and only then is the tree activated, so every creation
// hook sees its references in place.
//
// Object keys: "name", "tag", "layer", "active", "position", "rotation"
// (Euler degrees or a quaternion), "scale", "components", "children", and
// "template" (an instance of a template; the other keys then override or
// add to it, and "set": {"Type": {...}, "Child/Path:Type": {...}} changes
// fields of the template's own components). Component keys: "type",
// "enabled", and the type's fields.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/load_context.h"

namespace engine {

class Engine;
class GameObject;
class Scene;

class ObjectBuilder {
public:
  ObjectBuilder(Engine& engine, LoadContext& ctx) : engine_(engine), ctx_(ctx) {}

  // Builds one object (and its children) under `parent`, or as a root of
  // `scene`. Returns null when the description is not an object at all.
  GameObject* Build(const nlohmann::json& description, Scene* scene, GameObject* parent);

  // References of the file are looked up among `tops` ("Top/Child"); with
  // `relativeToRoot`, among the descendants of tops[0] ("Child", "." = root).
  void ResolveReferences(const std::vector<GameObject*>& tops, bool relativeToRoot);

  // Clears the building flag of everything built and runs the hooks.
  void Activate(const std::vector<GameObject*>& roots);
  const std::vector<GameObject*>& built() const { return built_; }

private:
  GameObject* BuildTemplateInstance(const nlohmann::json& description, Scene* scene, GameObject* parent);
  void ApplyObjectKeys(GameObject* o, const nlohmann::json& description, bool isInstance);
  void ApplyOverrides(GameObject* o, const nlohmann::json& set);
  void BuildComponents(GameObject* o, const nlohmann::json& list);
  void BuildChildren(GameObject* o, const nlohmann::json& list, Scene* scene);

  Engine& engine_;
  LoadContext& ctx_;
  std::vector<GameObject*> built_;
};

// Builds a template instance: the engine's Instantiate goes through here.
GameObject* BuildFromTemplate(Engine& engine, const std::string& templateName, Scene* scene, GameObject* parent,
                              std::vector<GameObject*>* builtOut);

}  // namespace engine

/*
 * Writes live objects back as JSON under the same keys that scene files use, each object
 * describing its children recursively. Loaded scenes come first in load order, the persistent one
 * last. JSON objects here keep their keys sorted, so the order in which they are set does not
 * show.
 */
#include "engine/core/scene_dump.h"

#include "engine/core/component_decl.h"
#include "engine/core/engine.h"

namespace engine {

Json DescribeObject(const GameObject& o) {
  Json j;
  j["name"] = o.name();
  j["tag"] = o.tag();
  j["layer"] = o.layer();
  j["active"] = o.activeSelf();
  const Vector3G p = o.transform().localPosition();
  const QuaternionG q = o.transform().localRotation();
  const Vector3G s = o.transform().localScale();
  j["position"] = Json::array({p.x, p.y, p.z});
  j["rotation"] = Json::array({q.x, q.y, q.z, q.w});
  j["scale"] = Json::array({s.x, s.y, s.z});
  Json components = Json::array();
  SaveContext ctx;
  for (const auto& c : o.components()) {
    // A destroyed component can still be in the list; it is left out.
    if (c->isDestroyed()) continue;
    Json cj;
    detail::SaveRecord(static_cast<const Component*>(c.get()), c->type().fields(), cj, ctx);
    // Set after the fields, so the type name wins over a field called "type".
    cj["type"] = c->type().name();
    if (!c->enabled()) cj["enabled"] = false;
    components.push_back(std::move(cj));
  }
  if (!components.empty()) j["components"] = std::move(components);
  Json children = Json::array();
  for (const GameObject* child : o.children()) children.push_back(DescribeObject(*child));
  if (!children.empty()) j["children"] = std::move(children);
  return j;
}

Json DescribeScenes(const Engine& engine) {
  Json scenes = Json::array();
  auto describe = [&](const Scene& s) {
    Json objects = Json::array();
    for (const GameObject* root : s.roots()) objects.push_back(DescribeObject(*root));
    // Each inner pair starts with a string, so the braces build one object and not nested arrays.
    scenes.push_back({{"name", s.name()}, {"objects", std::move(objects)}});
  };
  for (const auto& s : engine.scenes().loaded()) describe(*s);
  describe(*engine.scenes().persistentScene());
  return scenes;
}

}  // namespace engine

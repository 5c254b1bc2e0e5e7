/*
 * Turns JSON descriptions into trees of scene objects. Build makes an object, applies its keys,
 * adds components and recurses into children; a description with "template" goes through
 * BuildFromTemplate instead, which runs a second builder on the template's data and hands its
 * objects back to the first. References met on the way wait in the LoadContext until
 * ResolveReferences. Activate must come last, as it lets hooks run on the finished tree.
 */
#include "engine/core/object_builder.h"

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/template_data.h"

namespace engine {
namespace {

// Templates may contain instances of other templates; this bounds a template
// that (through others) contains itself.
int templateDepth = 0;
// Depths 0 to 15 may start a build, so sixteen templates can be open at once and a seventeenth is
// refused.
constexpr int kMaxTemplateDepth = 16;

bool ReadVector(const Json& j, Vector3G& out) {
  float v[3];
  if (!detail::ReadFloats(j, v, 3)) return false;
  out = Vector3G(v[0], v[1], v[2]);
  return true;
}

}  // namespace

// A null return means nothing was built for this description. Bad keys, components or children
// inside a valid object are only reported, and the object is still returned.
GameObject* ObjectBuilder::Build(const Json& d, Scene* scene, GameObject* parent) {
  if (!d.is_object()) {
    ctx_.Error(std::string("an object description must be a JSON object, found ") + detail::JsonKind(d));
    return nullptr;
  }
  if (d.contains("template")) return BuildTemplateInstance(d, scene, parent);

  std::string name = "GameObject";
  if (auto it = d.find("name"); it != d.end()) {
    if (it->is_string()) {
      name = it->get<std::string>();
    } else {
      ctx_.Error("the object name must be text");
    }
  }
  GameObject* o = engine_.NewObjectInactive(name, scene, parent);
  // Recorded so that Activate can clear its loading_ flag later.
  built_.push_back(o);
  // Children set their own path in the same context, so the outer one is put back at the end;
  // otherwise errors in the parent's remaining entries would name the wrong object.
  const std::string outerPath = ctx_.objectPath();
  ctx_.SetObjectPath(o->Path());
  ApplyObjectKeys(o, d, false);
  if (auto it = d.find("components"); it != d.end()) BuildComponents(o, *it);
  if (auto it = d.find("children"); it != d.end()) BuildChildren(o, *it, scene);
  ctx_.SetObjectPath(outerPath);
  return o;
}

GameObject* ObjectBuilder::BuildTemplateInstance(const Json& d, Scene* scene, GameObject* parent) {
  const Json& t = d["template"];
  if (!t.is_string()) {
    ctx_.Error("\"template\" must be a template name");
    return nullptr;
  }
  // Passing built_ adds the template's objects to this builder's list, so one Activate covers them
  // too.
  GameObject* o = BuildFromTemplate(engine_, t.get<std::string>(), scene, parent, &built_);
  if (o == nullptr) {
    ctx_.Error("cannot build template '" + t.get<std::string>() + "'");
    return nullptr;
  }
  const std::string outerPath = ctx_.objectPath();
  ApplyObjectKeys(o, d, true);
  // Taken only now because the instance's "name" key may just have renamed the object.
  ctx_.SetObjectPath(o->Path());
  // Overrides run before the instance's own components and children are added, so "set" can only
  // reach what the template itself brought.
  if (auto it = d.find("set"); it != d.end()) ApplyOverrides(o, *it);
  if (auto it = d.find("components"); it != d.end()) BuildComponents(o, *it);
  if (auto it = d.find("children"); it != d.end()) BuildChildren(o, *it, scene);
  ctx_.SetObjectPath(outerPath);
  return o;
}

// For a plain object "name" is skipped here, since Build already created the object with it; only
// an instance is renamed.
void ObjectBuilder::ApplyObjectKeys(GameObject* o, const Json& d, bool isInstance) {
  for (auto it = d.begin(); it != d.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    // Keys starting with '_' are passed over without an error. "set" is passed over only for an
    // instance; on a plain object it ends up as an unknown key.
    if (key.empty() || key[0] == '_' || key == "components" || key == "children" || key == "template" ||
        (isInstance && key == "set")) {
      continue;
    }
    if (key == "name") {
      if (isInstance && v.is_string()) o->SetName(v.get<std::string>());
    } else if (key == "tag") {
      if (v.is_string()) {
        o->SetTag(v.get<std::string>());
      } else {
        ctx_.Error("the tag must be text");
      }
    } else if (key == "layer") {
      // A number is tried first, then a name: 4, 4.0 and "Water" (built-in) all give layer 4,
      // while 32 is out of range and is reported.
      if (int layer = -1; ReadWhole(v, layer) && layer >= 0 && layer < Layers::kCount) {
        o->SetLayer(layer);
      } else if (v.is_string() && Layers::NameToLayer(v.get<std::string>()) >= 0) {
        o->SetLayer(Layers::NameToLayer(v.get<std::string>()));
      } else {
        ctx_.Error("unknown layer " + v.dump());
      }
    } else if (key == "active") {
      if (v.is_boolean()) {
        // Written straight to the field, so reading the key starts no activation; that waits for
        // Activate.
        o->activeSelf_ = v.get<bool>();
      } else {
        ctx_.Error("\"active\" must be true or false");
      }
    } else if (key == "position" || key == "scale") {
      Vector3G vec;
      if (!ReadVector(v, vec)) {
        ctx_.Error("\"" + key + "\" must be [x, y, z]");
      } else if (key == "position") {
        o->transform().SetLocalPosition(vec);
      } else {
        o->transform().SetLocalScale(vec);
      }
    } else if (key == "rotation") {
      QuaternionG q = o->transform().localRotation();
      FieldScope scope(ctx_, "rotation");
      FieldCodec<QuaternionG>::Load(q, v, ctx_);
      o->transform().SetLocalRotation(q);
    } else {
      ctx_.Error("unknown object key '" + key + "'");
    }
  }
}

void ObjectBuilder::ApplyOverrides(GameObject* o, const Json& set) {
  if (!set.is_object()) {
    ctx_.Error("\"set\" must map \"Type\" or \"Child/Path:Type\" to fields");
    return;
  }
  for (auto it = set.begin(); it != set.end(); ++it) {
    const std::string& key = it.key();
    // Splits at the last colon: "Arm/Hand:Light" gives path "Arm/Hand" and type "Light". Without a
    // colon the whole key is the type and the target is the instance's root.
    const size_t colon = key.rfind(':');
    const std::string path = colon == std::string::npos ? std::string() : key.substr(0, colon);
    const std::string typeName = colon == std::string::npos ? key : key.substr(colon + 1);
    GameObject* target = path.empty() ? o : o->Find(path);
    const ComponentType* type = ComponentRegistry::Find(typeName);
    Component* comp = nullptr;
    if (target != nullptr && type != nullptr) {
      // Stops at the first component of the type, so a second one of the same type on that object
      // cannot be reached by "set".
      for (const auto& c : target->components()) {
        if (&c->type() == type) {
          comp = c.get();
          break;
        }
      }
    }
    FieldScope scope(ctx_, key);
    if (comp == nullptr) {
      ctx_.Error("the template has no " + typeName + (path.empty() ? std::string() : " at '" + path + "'") +
                 " to set");
      continue;
    }
    detail::LoadRecord(static_cast<void*>(comp), type->fields(), it.value(), ctx_);
  }
}

// A bad entry is reported and skipped, and the rest of the list is still built.
void ObjectBuilder::BuildComponents(GameObject* o, const Json& list) {
  if (!list.is_array()) {
    ctx_.Error("\"components\" must be a list");
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& c = list[i];
    auto typeIt = c.is_object() ? c.find("type") : c.end();
    if (!c.is_object() || typeIt == c.end() || !typeIt->is_string()) {
      FieldScope scope(ctx_, "components");
      FieldScope index(ctx_, i);
      ctx_.Error("a component needs a \"type\"");
      continue;
    }
    const std::string typeName = typeIt->get<std::string>();
    const ComponentType* type = ComponentRegistry::Find(typeName);
    if (type == nullptr) {
      ctx_.Error("unknown component type '" + typeName + "'");
      continue;
    }
    Component* comp = o->AddComponent(*type);
    if (comp == nullptr) {
      ctx_.Error("component type '" + typeName + "' cannot be created");
      continue;
    }
    FieldScope scope(ctx_, typeName);
    if (auto en = c.find("enabled"); en != c.end()) {
      if (en->is_boolean()) {
        comp->enabled_ = en->get<bool>();
      } else {
        ctx_.Error("\"enabled\" must be true or false");
      }
    }
    // The last argument names the two keys already handled here, which are not read as fields of
    // the component.
    detail::LoadRecord(static_cast<void*>(comp), type->fields(), c, ctx_, {"type", "enabled"});
  }
}

void ObjectBuilder::BuildChildren(GameObject* o, const Json& list, Scene* scene) {
  if (!list.is_array()) {
    ctx_.Error("\"children\" must be a list");
    return;
  }
  // Goes back through Build, so a child may itself be a template instance.
  for (const Json& child : list) Build(child, scene, o);
}

void ObjectBuilder::ResolveReferences(const std::vector<GameObject*>& tops, bool relativeToRoot) {
  for (LoadContext::PendingReference& p : ctx_.pendingReferences()) {
    GameObject* target = nullptr;
    if (relativeToRoot) {
      if (!tops.empty()) target = (p.path.empty() || p.path == ".") ? tops[0] : tops[0]->Find(p.path);
    } else {
      // For "Arm/Hand" the top must be named "Arm" and "Hand" is looked up below it; "Arm" alone
      // is the top itself. When several tops share the name, the search goes on until one of them
      // has the rest of the path.
      const size_t slash = p.path.find('/');
      const std::string_view first = std::string_view(p.path).substr(0, slash);
      for (GameObject* top : tops) {
        if (top == nullptr || top->name() != first) continue;
        target = slash == std::string::npos ? top : top->Find(std::string_view(p.path).substr(slash + 1));
        if (target != nullptr) break;
      }
    }
    if (target == nullptr) {
      // Uses the place saved with the reference, because the context no longer points at the field
      // that asked for it.
      Log::Warning(p.where + ": reference '" + p.path + "' names no object; it stays empty");
      continue;
    }
    std::string problem;
    if (!p.assign(target, problem)) {
      Log::Warning(p.where + ": reference '" + p.path + "' " + problem + "; it stays empty");
    }
  }
  // Emptied so that another call does not assign the same references again.
  ctx_.pendingReferences().clear();
}

void ObjectBuilder::Activate(const std::vector<GameObject*>& roots) {
  // All flags are cleared before the first hook runs, so a hook that reaches another built object
  // does not find it still loading.
  for (GameObject* o : built_) o->loading_ = false;
  for (GameObject* r : roots) {
    // A hook of an earlier root may have destroyed this one, hence the check at each step.
    if (r != nullptr && r->IsAlive()) r->PropagateActivation();
  }
}

// The template gets its own context and builder, so its references stay apart from those of the
// file that uses it. Nothing is activated here; the caller does that with the objects added to
// builtOut.
GameObject* BuildFromTemplate(Engine& engine, const std::string& templateName, Scene* scene, GameObject* parent,
                              std::vector<GameObject*>* builtOut) {
  std::shared_ptr<const TemplateData> data = engine.LoadTemplate(templateName);
  if (!data) return nullptr;
  // Checked before the count goes up, so a refused call leaves it unchanged.
  if (templateDepth >= kMaxTemplateDepth) {
    Log::Error(data->file + ": templates nest too deeply (does '" + templateName + "' contain itself?)");
    return nullptr;
  }
  ++templateDepth;
  LoadContext ctx(data->file);
  ObjectBuilder builder(engine, ctx);
  GameObject* root = builder.Build(data->object, scene, parent);
  // Done before the caller applies its own keys and additions, so the template's paths are matched
  // against the tree as the template describes it.
  if (root != nullptr) builder.ResolveReferences({root}, true);
  if (builtOut != nullptr) builtOut->insert(builtOut->end(), builder.built().begin(), builder.built().end());
  --templateDepth;
  return root;
}

}  // namespace engine

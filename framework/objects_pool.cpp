/*
 * Builds one Pool per kind out of poolList, hands its objects out and takes them back. AddNewItems
 * appends a world's entries and runs FillPools, which goes through InitializePool down to
 * MakeObject for each copy. Requests pass through GetUnusedObject, which marks an object used
 * while it is still switched off; the request methods then switch it on and, for effects, send the
 * spawn message. Returning an object marks it free through Pool::SetFreeObject and then switches
 * it off. poolList stays in use after the build, because a dry pool grows from its templates.
 */
#include "framework/objects_pool.h"

#include <array>

#include <algorithm>
#include <string>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/messaging.h"
#include "framework/level_root_link.h"
#include "framework/messages.h"
#include "framework/method_extensions.h"

ENGINE_DEFINE_COMPONENT(ObjectsPool)

void ObjectsPool::Declare(engine::ComponentDecl<ObjectsPool>& d) { d.Field("poolList", &ObjectsPool::poolList); }

void ObjectsPool::PoolData::Declare(engine::FieldSet<PoolData, PoolData>& f) {
  f.Field("objType", &PoolData::objType);
  // The quantity below counts copies per template, so at both limits one entry asks for 64 x 2000
  // = 128000 objects.
  f.Field("obj_Templates", &PoolData::obj_Templates).MaxCount(64);
  // Each copy is a live object made up front: a few thousand at most.
  f.Field("quantity", &PoolData::quantity).Range(0, PoolData::kMaxQuantity);
}

// Walks the name table in the header. The view points at string literals there, so it stays valid
// for the whole run.
std::string_view ObjectsPool::TypeName(ObjectType type) {
  for (const auto& [value, name] : engine::EnumNames<ObjectType>::values) {
    if (value == type) return name;
  }
  return "Unknown";
}

namespace {

// A range test on the enum's numbers: 9 to 12, that is CarExplosion, Explosion, Smoke and Sparks.
// It relies on these four staying next to each other; RoadBlockHitFx (18) is outside.
bool IsAutoEffect(ObjectsPool::ObjectType type) {
  const int t = static_cast<int>(type);
  return t >= static_cast<int>(ObjectsPool::ObjectType::CarExplosion) &&
         t <= static_cast<int>(ObjectsPool::ObjectType::Sparks);
}

// Explosions, smoke and sparks get their effect behaviour from the pool, not
// from their templates. That behaviour lives with the run objects, which the
// framework does not link against, so it is found by its registered name;
// until it is registered the objects stay plain.
void AddEffectBehaviour(engine::GameObject* object, ObjectsPool::ObjectType type) {
  const engine::ComponentType* effect = engine::ComponentRegistry::Find("EffectActivity");
  if (effect == nullptr) return;
  for (const auto& existing : object->components()) {
    if (&existing->type() == effect) return;  // the template brought its own
  }
  engine::Component* c = object->AddComponent(*effect);
  if (c == nullptr) return;
  if (const engine::FieldInfo* field = effect->FindField("effectType")) {
    // The kind is handed over as its plain number through the field's own loader, as if it came
    // from data: Smoke arrives as 11. Renumbering ObjectType therefore changes what the behaviour
    // receives.
    engine::LoadContext ctx("ObjectsPool");
    field->load(static_cast<void*>(c), nlohmann::json(static_cast<int>(type)), ctx);
  }
}

}  // namespace

// ---- building ----

void ObjectsPool::AddNewItems(const std::vector<PoolData>& entries) {
  // ResetPool picks what to drop by additionalObjectsType, which still lists the previous world's
  // kinds here, so it has to run before the lists are cleared below.
  if (worldLoaded) ResetPool();
  worldLoaded = true;
  additionalObjects.clear();
  additionalObjectsType.clear();
  for (const PoolData& entry : entries) {
    // Each kind is noted once, even when the world brings several entries of it; the entries
    // themselves are all appended.
    if (std::find(additionalObjectsType.begin(), additionalObjectsType.end(), entry.objType) ==
        additionalObjectsType.end()) {
      additionalObjectsType.push_back(entry.objType);
    }
    poolList.push_back(entry);
  }
  FillPools();
}

void ObjectsPool::FillPools() {
  poolsByType.clear();
  instancesCountersByType.clear();
  for (const PoolData& entry : poolList) {
    // A kind whose pool could not be made also has a key here, with a null pool. So a first entry
    // with quantity 0 still shuts out a later one of the same kind.
    if (poolsByType.count(entry.objType) != 0) {
      // The first entry of a kind is the one that counts; a second one would
      // make the kind's pool ambiguous.
      engine::Log::Error("ObjectsPool: the kind " + std::string(TypeName(entry.objType)) +
                         " is listed more than once; only its first entry is used");
      continue;
    }
    InitializePool(entry.quantity, entry.objType);
  }
}

void ObjectsPool::InitializePool(int dimension, ObjectType type) {
  std::unique_ptr<Pool> pool = CreatePool(dimension, type);
  // Zeroed before the copies are made, because MakeObject numbers them from this counter.
  instancesCountersByType[type] = 0;
  if (pool) InstantiateObjects(type, pool.get(), dimension);
  // Stored even when null: HasPoolEntry is then true while PoolOf returns null.
  poolsByType[type] = std::move(pool);
}

std::unique_ptr<Pool> ObjectsPool::CreatePool(int dimension, ObjectType type) {
  if (dimension <= 0 || ObjectTypeTemplateNumber(type) == 0) return nullptr;
  // The dimension counts copies per template: 3 copies of 4 templates reserve room for 12 entries.
  // The reservation is no limit, as the pool may grow later.
  auto pool = std::make_unique<Pool>(dimension * ObjectTypeTemplateNumber(type));
  pool->home = PoolHome();
  return pool;
}

engine::GameObject* ObjectsPool::PoolHome() {
  // The reference reads empty once the object is gone, and a new home is then made under the
  // current level root.
  if (home_) return home_.get();
  engine::GameObject* root = LevelRootLink::Object();
  if (root == nullptr) return nullptr;
  engine::GameObject* home = gameObject()->engine().CreateObject("PooledObjects");
  home->SetParent(root, false);
  home_ = home;
  return home;
}

engine::GameObject* ObjectsPool::MakeObject(ObjectType type, int templateIndex) {
  const engine::TemplateRef templ = ObjectTypeToTemplate(type, templateIndex);
  engine::GameObject* object =
      gameObject()->engine().Instantiate(templ, Vector3G::zero, QuaternionG::identity, PoolHome());
  if (object == nullptr) return nullptr;  // the engine logged why
  int& counter = instancesCountersByType[type];
  // The counter runs on across the templates of a kind: with 3 copies each, the last copy of
  // template 1 is "TrafficVehicle_5_1". The kind must stay in the name, since
  // NotifyDestroyingExplosion recognises effects by it.
  object->SetName(std::string(TypeName(type)) + "_" + std::to_string(counter) + "_" + std::to_string(templateIndex));
  // Added before the first switch-on below, so the behaviour takes part in that warm-up as well.
  if (IsAutoEffect(type)) AddEffectBehaviour(object, type);
  // Every spawn switches on the whole tree, also the parts the object's own
  // behaviour hid when it was made (a car's signal arrows) or its template
  // made hidden (a police light bar): switched on once now, they are made
  // at load rather than at their first spawn.
  MethodExtensions::SetActiveRecursivelyL(object, true);
  MethodExtensions::SetActiveRecursivelyL(object, false);
  // Counted only after success, so a failed copy leaves no gap in the numbers.
  ++counter;
  return object;
}

Pool* ObjectsPool::InstantiateObjects(ObjectType type, Pool* pool, int dimension) {
  if (pool == nullptr) return nullptr;
  const bool additional =
      std::find(additionalObjectsType.begin(), additionalObjectsType.end(), type) != additionalObjectsType.end();
  const int templates = ObjectTypeTemplateNumber(type);
  for (int t = 0; t < templates; ++t) {
    for (int i = 0; i < dimension; ++i) {
      engine::GameObject* object = MakeObject(type, t);
      // A copy that fails is skipped, so the pool can end up with fewer objects than were asked
      // for.
      if (object == nullptr) continue;
      pool->AddObject(object);
      if (additional) additionalObjects.emplace_back(object);
    }
  }
  return pool;
}

void ObjectsPool::DestroyAdditionalObjects() {
  for (const engine::Ref<engine::GameObject>& o : additionalObjects) {
    if (o) gameObject()->engine().Destroy(o.get());
  }
  additionalObjects.clear();
}

void ObjectsPool::DestroyPoolElements() {
  DestroyAdditionalObjects();
  for (auto& [type, pool] : poolsByType) {
    if (!pool) continue;
    for (const Pool::PoolObject& entry : pool->pool) {
      if (entry.pooledObject) gameObject()->engine().Destroy(entry.pooledObject.get());
    }
    // The emptied pools stay in the map. A request made before the next FillPools finds no free
    // entry and grows the pool by one new object.
    pool->pool.clear();
  }
}

void ObjectsPool::ResetPool() {
  DestroyAdditionalObjects();
  // Runs from the back so that an erase moves only entries already looked at. With 4 entries i
  // takes 3, 2, 1, 0, and the test before the decrement ends the loop without wrapping the
  // unsigned index.
  for (size_t i = poolList.size(); i-- > 0;) {
    if (std::find(additionalObjectsType.begin(), additionalObjectsType.end(), poolList[i].objType) !=
        additionalObjectsType.end()) {
      poolList.erase(poolList.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

void ObjectsPool::OnDestroy() {
  poolsByType.clear();
  additionalObjects.clear();
}

// ---- taking and giving back ----

Pool* ObjectsPool::PoolOf(ObjectType type) const {
  auto it = poolsByType.find(type);
  return it == poolsByType.end() ? nullptr : it->second.get();
}

int ObjectsPool::InstancesCounter(ObjectType type) const {
  auto it = instancesCountersByType.find(type);
  return it == instancesCountersByType.end() ? 0 : it->second;
}

engine::GameObject* ObjectsPool::GetUnusedObjectFromPool(Pool* pool) {
  return pool != nullptr ? pool->GetFreeObject() : nullptr;
}

// Both ways out leave the entry marked used, so the caller owes a give-back through
// NotifyDestroyingParent or EffectFinshed.
engine::GameObject* ObjectsPool::GetUnusedObject(ObjectType type) {
  auto it = poolsByType.find(type);
  if (it == poolsByType.end()) return nullptr;
  // A kind whose pool could not be made (no templates, quantity 0) has
  // nothing to hand out and nothing to grow from.
  Pool* pool = it->second.get();
  if (pool == nullptr) return nullptr;
  if (engine::GameObject* free = pool->GetFreeObject()) return free;

  engine::Log::Info("Pool limit exceeded for " + std::string(TypeName(type)) + " Increasing size of pool now!");
  int templateIndex = 0;
  // Traffic grows from a randomly chosen template; the other kinds grow from their first one.
  if (type == ObjectType::TrafficVehicle) {
    templateIndex = engine::Random::Global().Range(0, ObjectTypeTemplateNumber(type));
  }
  engine::GameObject* object = MakeObject(type, templateIndex);
  if (object == nullptr) return nullptr;
  pool->AddObject(object);
  // AddObject enters the object as free. Without this step the next request could hand out the
  // same object again.
  pool->SetUsedObject(object);
  return object;
}

engine::GameObject* ObjectsPool::RequestObject(ObjectType type) {
  engine::GameObject* object = GetUnusedObject(type);
  if (object != nullptr) MethodExtensions::SetActiveRecursivelyL(object, true);
  return object;
}

void ObjectsPool::RequestEffect(engine::GameObject* spawnTransform, const Vector3G& offset, ObjectType type,
                                bool parentToTransform) {
  engine::GameObject* object = GetUnusedObject(type);
  if (object == nullptr) return;
  Vector3G adjusted = offset;
  // Raises the effect above the given offset: (0, 0, 2) becomes (0, 1, 2) for smoke and (0, 0.5,
  // 2) for an explosion. Other kinds keep the offset.
  if (type == ObjectType::Smoke) adjusted.y += 1.0f;
  if (type == ObjectType::Explosion) adjusted.y += 0.5f;
  MethodExtensions::SetActiveRecursivelyL(object, true);
  const EffectSpawnParameters parameters(spawnTransform, adjusted, parentToTransform);
  // A result of 0 is taken to mean that nothing on the object handled the message, so nothing
  // would return it later.
  if (engine::SendMessage(object, msg::Spawn, parameters, engine::Receivers::Optional) == 0) NoEffectBehaviour(object, type);
}

void ObjectsPool::NoEffectBehaviour(engine::GameObject* object, ObjectType type) {
  // Nothing would ever give it back: say so and take it back at once.
  engine::Log::Error("ObjectsPool: the effect '" + object->name() + "' has no effect behaviour; it is returned at once");
  NotifyDestroyingParent(object, type);
}

// The offset is ignored and no height is added: the point reaches the effect unchanged.
void ObjectsPool::RequestEffectInPoint(const Vector3G& point, const Vector3G& /*offset*/, ObjectType type) {
  engine::GameObject* object = GetUnusedObject(type);
  if (object == nullptr) return;
  MethodExtensions::SetActiveRecursivelyL(object, true);
  if (engine::SendMessage(object, msg::SpawnInPoint, point, engine::Receivers::Optional) == 0) {
    NoEffectBehaviour(object, type);
  }
}

// The type must be the kind the object was taken as. With another kind's pool the object would be
// moved and switched off, but its own entry would stay used.
void ObjectsPool::NotifyDestroyingParent(engine::GameObject* object, ObjectType type) {
  if (object == nullptr) return;
  if (type == ObjectType::TrafficVehicle || type == ObjectType::Police) {
    // Sent first, while the vehicle has not yet been moved home or switched off.
    engine::SendMessage(object, msg::OnResetVehicle, engine::Receivers::Optional);
  }
  Pool* pool = PoolOf(type);
  if (pool == nullptr) {
    engine::Log::Error("ERROR - NO OBJECTS FOUND IN POOL Of Name>>> " + object->name());
    return;
  }
  pool->SetFreeObject(object);
  MethodExtensions::SetActiveRecursivelyL(object, false);
}

void ObjectsPool::EffectFinshed(engine::GameObject* effect) {
  if (effect == nullptr) return;
  // The effect's kind is the kind of the pool that made it.
  for (const auto& [type, pool] : poolsByType) {
    // Searches the pools entry by entry, so the cost grows with the number of pooled objects. A
    // caller that knows the kind can use NotifyDestroyingParent directly.
    if (pool && pool->Holds(effect)) {
      NotifyDestroyingParent(effect, type);
      return;
    }
  }
  engine::Log::Error("ERROR - NO OBJECTS FOUND IN POOL Of Name>>> " + effect->name());
}

void ObjectsPool::NotifyDestroyingExplosion(engine::GameObject* parent) {
  if (parent == nullptr) {
    for (ObjectType type : {ObjectType::Explosion, ObjectType::Smoke, ObjectType::Sparks}) {
      Pool* pool = PoolOf(type);
      if (pool == nullptr) continue;
      for (Pool::PoolObject& entry : pool->pool) {
        // Free entries are already at home and switched off, and an empty reference has no object
        // left to return.
        if (entry.isFree || !entry.pooledObject) continue;
        engine::GameObject* o = entry.pooledObject.get();
        pool->SetFreeObject(o);
        MethodExtensions::SetActiveRecursivelyL(o, false);
      }
    }
    return;
  }
  // Freeing a child detaches it, so walk a copy of the child list (on the
  // stack for the usual few children: a car's crash frees its fire without
  // an allocation).
  const std::vector<engine::GameObject*>& kids = parent->children();
  constexpr size_t kOnStack = 32;
  std::array<engine::Ref<engine::GameObject>, kOnStack> onStack;
  std::vector<engine::Ref<engine::GameObject>> many;
  // Taken once up front: kids is the parent's live list and gets shorter as children are moved
  // home below.
  const size_t n = kids.size();
  if (n > kOnStack) many.assign(kids.begin(), kids.end());
  // The second condition keeps this loop from running when the children went into the vector;
  // onStack has room for 32 only.
  for (size_t i = 0; i < n && n <= kOnStack; ++i) onStack[i] = kids[i];
  for (size_t i = 0; i < n; ++i) {
    engine::GameObject* child = n > kOnStack ? many[i].get() : onStack[i].get();
    if (child == nullptr) continue;
    const std::string& name = child->name();
    ObjectType type;
    // Must be tested before "Explosion", which is part of this name too: "CarExplosion_0_0" would
    // otherwise be looked up in the wrong pool.
    if (name.find("CarExplosion") != std::string::npos) {
      type = ObjectType::CarExplosion;
    } else if (name.find("Explosion") != std::string::npos) {
      type = ObjectType::Explosion;
    } else if (name.find("Smoke") != std::string::npos) {
      type = ObjectType::Smoke;
    } else {
      // Children with other names, sparks among them, stay attached and running.
      continue;
    }
    Pool* pool = PoolOf(type);
    if (pool == nullptr) continue;
    pool->SetFreeObject(child);
    MethodExtensions::SetActiveRecursivelyL(child, false);
  }
}

// ---- templates ----

int ObjectsPool::ObjectTypeTemplateNumber(ObjectType type) const {
  // Stops at the first entry of the kind, the same one FillPools builds from, so template counts
  // and indices agree with the pool.
  for (const PoolData& entry : poolList) {
    if (entry.objType == type) return static_cast<int>(entry.obj_Templates.size());
  }
  return 0;
}

engine::TemplateRef ObjectsPool::ObjectTypeToTemplate(ObjectType type, int index) const {
  for (const PoolData& entry : poolList) {
    if (entry.objType != type) continue;
    if (index < 0 || index >= static_cast<int>(entry.obj_Templates.size())) return {};
    return entry.obj_Templates[static_cast<size_t>(index)];
  }
  return {};
}

#pragma once
// ObjectsPool: the typed object pools of the endless run. Everything that
// comes and goes on the road (traffic, police, bonuses, pickups, barriers,
// checkpoint gates, explosions and other effects) is taken from here, so a
// run never instantiates objects in steady state. The pools are (re)built
// when a world loads: the scene's base entries plus the entries the world
// adds (its traffic, its road barriers). A pool that runs dry grows by one
// object per request and says so in the log.
//
// Pooled objects live under a "PooledObjects" object below the level root,
// so the run's broadcasts to the root ("OnStartGame", "OnGameover",
// "OnPause", "OnChangePlayerCar", ...) reach the live ones; without a level
// root they stay at the scene's top level.
//
// Who talks to it: the run controller builds and tears down the pools at
// world changes; spawners request objects and give them back; effects give
// themselves back when they finish.

#include <array>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/template_ref.h"
#include "framework/pool.h"
#include "framework/singleton.h"
#include "math/vector3g.h"

namespace engine {
class GameObject;
template <class T, class Erased>
class FieldSet;
template <class E>
struct EnumNames;
}  // namespace engine

class ObjectsPool : public Singleton<ObjectsPool> {
  ENGINE_COMPONENT(ObjectsPool)
public:
  // `Count` is not the number of kinds: two kinds follow it. Nothing may be
  // sized by it; the pools are kept by kind in maps.
  enum class ObjectType : int {
    BonusCoin = 0,
    BonusCoinSpecial = 1,
    BonusMagnet = 2,
    BonusShield = 3,
    BonusNitro = 4,
    PickupNitro = 5,
    PickupCoins = 6,
    PickupMagnet = 7,
    PickupShield = 8,
    CarExplosion = 9,
    Explosion = 10,
    Smoke = 11,
    Sparks = 12,
    FrontCollision = 13,
    SideCollision = 14,
    Police = 15,
    PoliceInterceptor = 16,
    Checkpoint = 17,
    RoadBlockHitFx = 18,
    RoadBlocker = 19,
    TrafficVehicle = 20,
    BonusGallon = 21,
    pickupGallon = 22,
    Count = 23,
    BonusFly = 24,
    BonusTruck = 25,
  };

  // One pool entry: the templates of a kind and how many copies of each.
  struct PoolData {
    // Copies are made up front, one live object each: more than this is a
    // typing error in the data (10^6 copies took 800 MB).
    static constexpr int kMaxQuantity = 2000;

    ObjectType objType = ObjectType::BonusCoin;
    std::vector<engine::TemplateRef> obj_Templates;
    int quantity = 0;

    PoolData() = default;
    // The traffic entry of a world: three copies of each template.
    explicit PoolData(bool /*isTraffic*/) : objType(ObjectType::TrafficVehicle), quantity(3) {}

    static void Declare(engine::FieldSet<PoolData, PoolData>& f);
  };

  // Editor data: the base entries, followed at run time by the current
  // world's entries.
  std::vector<PoolData> poolList;

  // ---- building and tearing down ----
  // Registers a world's entries (dropping the previous world's) and rebuilds
  // every pool, the base ones included.
  void AddNewItems(const std::vector<PoolData>& entries);
  void FillPools();
  void InitializePool(int dimension, ObjectType type);
  // Null when the dimension is not positive or the kind has no templates.
  std::unique_ptr<Pool> CreatePool(int dimension, ObjectType type);
  Pool* InstantiateObjects(ObjectType type, Pool* pool, int dimension);
  // Destroys every pooled object (world change).
  void DestroyPoolElements();
  // Forgets the world's entries and destroys the objects made for them.
  void ResetPool();

  // ---- taking and giving back ----
  // Taken and activated (with its descendants). Null when the kind has no
  // pool: callers must check.
  engine::GameObject* RequestObject(ObjectType type);
  // Taken, still inactive; grows the pool when it is dry. Null when the kind
  // has no pool.
  engine::GameObject* GetUnusedObject(ObjectType type);
  static engine::GameObject* GetUnusedObjectFromPool(Pool* pool);
  // Effects: nothing happens for a kind without a pool.
  void RequestEffect(engine::GameObject* spawnTransform, const Vector3G& offset, ObjectType type,
                     bool parentToTransform);
  void RequestEffectInPoint(const Vector3G& point, const Vector3G& offset, ObjectType type);
  void NotifyDestroyingParent(engine::GameObject* object, ObjectType type);
  // Gives an effect back to the pool that holds it.
  void EffectFinshed(engine::GameObject* effect);
  // With no parent every running explosion, smoke and spark effect goes
  // back; with one, its direct children are given back by their names.
  void NotifyDestroyingExplosion(engine::GameObject* parent);

  // ---- templates ----
  static bool IsABonus(ObjectType type) { return static_cast<int>(type) < 5; }
  // The first entry of the kind decides.
  int ObjectTypeTemplateNumber(ObjectType type) const;
  bool IsObjectTemplateAvailable(ObjectType type) const { return ObjectTypeTemplateNumber(type) > 0; }
  // Empty when the kind has no entry or the index is out of range.
  engine::TemplateRef ObjectTypeToTemplate(ObjectType type, int index) const;

  // ---- state, for the run and for tests ----
  // Null for a kind without a pool (also when its pool could not be made).
  Pool* PoolOf(ObjectType type) const;
  bool HasPoolEntry(ObjectType type) const { return poolsByType.count(type) != 0; }
  int InstancesCounter(ObjectType type) const;
  const std::vector<engine::Ref<engine::GameObject>>& AdditionalObjects() const { return additionalObjects; }
  static std::string_view TypeName(ObjectType type);

  // The object the pooled objects live under (made below the level root on
  // first use); null without a level root.
  engine::GameObject* PoolHome();

  void OnDestroy() override;

private:
  // Instantiates, names, equips and deactivates one pooled object.
  engine::GameObject* MakeObject(ObjectType type, int templateIndex);
  void DestroyAdditionalObjects();
  void NoEffectBehaviour(engine::GameObject* object, ObjectType type);

  std::map<ObjectType, std::unique_ptr<Pool>> poolsByType;
  std::map<ObjectType, int> instancesCountersByType;
  std::vector<engine::Ref<engine::GameObject>> additionalObjects;
  std::vector<ObjectType> additionalObjectsType;
  bool worldLoaded = false;  // a world's entries were registered before
  engine::Ref<engine::GameObject> home_;
};

template <>
struct engine::EnumNames<ObjectsPool::ObjectType> {
  using T = ObjectsPool::ObjectType;
  static constexpr std::array<std::pair<T, const char*>, 26> values{{
      {T::BonusCoin, "BonusCoin"},
      {T::BonusCoinSpecial, "BonusCoinSpecial"},
      {T::BonusMagnet, "BonusMagnet"},
      {T::BonusShield, "BonusShield"},
      {T::BonusNitro, "BonusNitro"},
      {T::PickupNitro, "PickupNitro"},
      {T::PickupCoins, "PickupCoins"},
      {T::PickupMagnet, "PickupMagnet"},
      {T::PickupShield, "PickupShield"},
      {T::CarExplosion, "CarExplosion"},
      {T::Explosion, "Explosion"},
      {T::Smoke, "Smoke"},
      {T::Sparks, "Sparks"},
      {T::FrontCollision, "FrontCollision"},
      {T::SideCollision, "SideCollision"},
      {T::Police, "Police"},
      {T::PoliceInterceptor, "PoliceInterceptor"},
      {T::Checkpoint, "Checkpoint"},
      {T::RoadBlockHitFx, "RoadBlockHitFx"},
      {T::RoadBlocker, "RoadBlocker"},
      {T::TrafficVehicle, "TrafficVehicle"},
      {T::BonusGallon, "BonusGallon"},
      {T::pickupGallon, "pickupGallon"},
      {T::Count, "Count"},
      {T::BonusFly, "BonusFly"},
      {T::BonusTruck, "BonusTruck"},
  }};
};

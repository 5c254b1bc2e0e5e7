#pragma once
// SpawnableObjectClass: one kind of object the spawner places on the road
// (traffic, coins, each pickup, checkpoint gates), with its spacing and its
// place in the schedule. SpawnableObjectType: the kind a pooled object was
// placed as, added to the object the first time it is placed, so it goes
// back to the right pool.

#include "engine/core/component.h"
#include "framework/objects_pool.h"

namespace engine {
template <class T, class Erased>
class FieldSet;
}

struct SpawnableObjectClass {
  float startMinSpawnDistance = 0.0f;
  float startMaxSpawnDistance = 0.0f;
  float endMinSpawnDistance = 0.0f;
  float endMaxSpawnDistance = 0.0f;
  int priority = 0;  // lower wins when several kinds are due at once
  ObjectsPool::ObjectType type = ObjectsPool::ObjectType::BonusCoin;
  bool alwaysSpawn = false;         // wins over priorities; waits rather than being dropped
  bool avoidSpecialEvents = false;  // not scheduled while the player's nitro runs
  float newObjectDistance = -1.0f;  // z at which the kind is next due; -1: not scheduled

  SpawnableObjectClass() = default;
  SpawnableObjectClass(ObjectsPool::ObjectType type, int priority, float startMin, float startMax, float endMin,
                       float endMax)
      : startMinSpawnDistance(startMin),
        startMaxSpawnDistance(startMax),
        endMinSpawnDistance(endMin),
        endMaxSpawnDistance(endMax),
        priority(priority),
        type(type),
        newObjectDistance(-1.0f) {}

  float NextSpawnObjectDistance() const { return newObjectDistance; }
  void SetNextSpawnObjectDistance(float z) { newObjectDistance = z; }
  void Reset() { newObjectDistance = -1.0f; }

  static void Declare(engine::FieldSet<SpawnableObjectClass, SpawnableObjectClass>& f);
};

class SpawnableObjectType : public engine::Component {
  ENGINE_COMPONENT(SpawnableObjectType)
public:
  ObjectsPool::ObjectType type = ObjectsPool::ObjectType::BonusCoin;
};

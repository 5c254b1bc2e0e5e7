#pragma once
// Pool: the copies of one pooled object type. A pooled object is inactive
// while free and active while used; the pool never holds the same object
// twice and never shrinks. Free objects are found by a linear probe from a
// random start, which spreads use over the copies (and over the different
// templates) of a type.

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

class Pool {
public:
  struct PoolObject {
    engine::Ref<engine::GameObject> pooledObject;
    bool isFree = true;
    engine::GameObject* Object() const { return pooledObject.get(); }
  };

  explicit Pool(int dimension);

  void AddObject(engine::GameObject* object);
  // Marks the first free entry from a random start used and returns its
  // object; null when every entry is used.
  engine::GameObject* GetFreeObject();
  // Both put the object back under `home` first (an effect may have been
  // parented to a car); an object the pool does not hold is only moved.
  void SetFreeObject(engine::GameObject* object);
  void SetUsedObject(engine::GameObject* object);

  int Count() const { return static_cast<int>(pool.size()); }
  int FreeCount() const;
  bool Holds(const engine::GameObject* object) const;
  bool IsFree(const engine::GameObject* object) const;

  std::vector<PoolObject> pool;
  // The object the pooled objects live under; none: the scene's top level.
  engine::Ref<engine::GameObject> home;

private:
  PoolObject* Find(const engine::GameObject* object);
};

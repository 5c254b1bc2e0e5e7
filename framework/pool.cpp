/*
 * Keeps a flat list of objects, each with a free flag, and finds them by linear search.
 * GetFreeObject sets the flag to used, and SetFreeObject clears it again; switching objects on and
 * off is left to the caller.
 */
#include "framework/pool.h"

#include "engine/base/random.h"

Pool::Pool(int dimension) { pool.reserve(dimension > 0 ? static_cast<size_t>(dimension) : 0); }

void Pool::AddObject(engine::GameObject* object) {
  if (object == nullptr || Holds(object)) return;
  pool.push_back({object, true});
}

engine::GameObject* Pool::GetFreeObject() {
  const int count = Count();
  if (count == 0) return nullptr;
  int index = engine::Random::Global().Range(0, count);
  // Visits each entry at most once, wrapping at the end: with 5 entries and a start at 3 the order
  // is 3, 4, 0, 1, 2.
  for (int probes = 0; probes < count; ++probes, ++index) {
    if (index >= count) index = 0;
    PoolObject& entry = pool[static_cast<size_t>(index)];
    if (entry.isFree) {
      entry.isFree = false;
      return entry.pooledObject.get();
    }
  }
  return nullptr;
}

Pool::PoolObject* Pool::Find(const engine::GameObject* object) {
  if (object == nullptr) return nullptr;
  for (PoolObject& entry : pool) {
    if (entry.pooledObject == object) return &entry;
  }
  return nullptr;
}

void Pool::SetFreeObject(engine::GameObject* object) {
  if (object == nullptr) return;
  // An object already under home is not reparented. With no home the target is null, which means
  // the scene's top level.
  if (object->parent() != home.get()) object->SetParent(home.get());
  if (PoolObject* entry = Find(object)) entry->isFree = true;
}

void Pool::SetUsedObject(engine::GameObject* object) {
  if (object == nullptr) return;
  if (object->parent() != home.get()) object->SetParent(home.get());
  if (PoolObject* entry = Find(object)) entry->isFree = false;
}

int Pool::FreeCount() const {
  int n = 0;
  for (const PoolObject& entry : pool) n += entry.isFree ? 1 : 0;
  return n;
}

bool Pool::Holds(const engine::GameObject* object) const {
  if (object == nullptr) return false;
  for (const PoolObject& entry : pool) {
    if (entry.pooledObject == object) return true;
  }
  return false;
}

bool Pool::IsFree(const engine::GameObject* object) const {
  for (const PoolObject& entry : pool) {
    if (entry.pooledObject == object) return entry.isFree;
  }
  return false;
}

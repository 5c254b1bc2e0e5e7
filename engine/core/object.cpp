/*
 * Hands out slots in the object table and takes them back, reusing freed indices last in, first
 * out.
 */
#include "engine/core/object.h"

namespace engine {

std::vector<ObjectRegistry::Slot>& ObjectRegistry::Slots() {
  static std::vector<Slot> slots(1);  // slot 0 stays empty: index 0 means none
  return slots;
}

std::vector<uint32_t>& ObjectRegistry::FreeList() {
  static std::vector<uint32_t> free;
  return free;
}

ObjectId ObjectRegistry::Register(Object* object) {
  auto& slots = Slots();
  auto& free = FreeList();
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  slots[index].object = object;
  return ObjectId{index, slots[index].generation};
}

// `id` must be live, as `Object::Kill` ensures. Releasing it twice would list the index twice and
// give two objects one slot.
void ObjectRegistry::Release(ObjectId id) {
  auto& slots = Slots();
  Slot& s = slots[id.index];
  s.object = nullptr;
  ++s.generation;
  // The generation wraps from 4294967295 to 1, skipping 0, which a default `ObjectId` carries.
  if (s.generation == 0) s.generation = 1;
  FreeList().push_back(id.index);
}

size_t ObjectRegistry::LiveCount() {
  size_t n = 0;
  for (const Slot& s : Slots()) n += s.object != nullptr ? 1 : 0;
  return n;
}

}  // namespace engine

#pragma once
// Identity of engine objects (scene objects and components) and the weak
// handles that every stored reference goes through.
//
// Each live object owns a slot in one process-wide table. Destroying an object
// bumps its slot's generation at once, so every `Ref` to it reads as none from
// that moment, even though the storage itself is freed at the end of the frame.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

struct ObjectId {
  uint32_t index = 0;  // 0 is "none"
  uint32_t generation = 0;
  friend bool operator==(ObjectId, ObjectId) = default;
};

class Object;

class ObjectRegistry {
public:
  static ObjectId Register(Object* object);
  static void Release(ObjectId id);
  static bool IsAlive(ObjectId id) {
    const auto& s = Slots();
    return id.index != 0 && id.index < s.size() && s[id.index].generation == id.generation &&
           s[id.index].object != nullptr;
  }
  static size_t LiveCount();

private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  static std::vector<Slot>& Slots();
  static std::vector<uint32_t>& FreeList();
};

// Base of everything a Ref can point at.
class Object {
public:
  Object() : id_(ObjectRegistry::Register(this)) {}
  virtual ~Object() { Kill(); }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId objectId() const { return id_; }
  // False from the moment the object is destroyed.
  bool IsAlive() const { return ObjectRegistry::IsAlive(id_); }

protected:
  // Makes every handle to this object read as none. Idempotent.
  void Kill() {
    if (id_.index != 0 && ObjectRegistry::IsAlive(id_)) ObjectRegistry::Release(id_);
  }

private:
  ObjectId id_;
};

// A weak, generation-checked handle. Reads as none (nullptr, false) once the
// target is destroyed; comparisons use the live target, so two handles to
// destroyed objects compare equal to each other and to nullptr.
template <class T>
class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object), id_(object ? object->objectId() : ObjectId{}) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return ptr_ != nullptr && ObjectRegistry::IsAlive(id_) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  void reset() { *this = Ref(); }
  ObjectId id() const { return id_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
  T* ptr_ = nullptr;
  ObjectId id_;
};

}  // namespace engine

#pragma once
// Bullet's heap memory. Bullet makes and frees small blocks whenever an
// object enters or leaves the world (broadphase proxies and tree nodes,
// collision objects, compound shapes and their child lists). The game's
// pooled cars, bonuses and effects are switched on and off every few frames,
// so with the system allocator each of those would be a heap allocation.
//
// Bullet's allocations go to free lists by size class instead (32 bytes to
// 4 KB, powers of two): a block given back serves the next request of its
// class, and fresh memory is taken in 64 KB chunks through operator new (the
// allocation counters of the benchmarks see it). Larger blocks and blocks
// Bullet had before the pools were installed go to malloc and free. The
// chunks are never given back: they serve the next level's world.
//
// Sanitizer builds keep the system allocator, so that AddressSanitizer goes
// on checking Bullet's memory.

#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>

namespace engine::detail {

// A standard allocator on Bullet's memory, for lists that live beside
// Bullet's objects (a body's parts): a body made when more of them are live
// than ever before takes its room from the pools as well.
template <class T>
struct BulletAllocator {
  using value_type = T;
  BulletAllocator() = default;
  template <class U>
  BulletAllocator(const BulletAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(btAlignedAlloc(n * sizeof(T), alignof(T) > 16 ? alignof(T) : 16)); }
  void deallocate(T* p, size_t) { btAlignedFree(p); }
  friend bool operator==(const BulletAllocator&, const BulletAllocator&) { return true; }
};

// Installs the pools as Bullet's allocator; once per process, before the
// first world (later calls do nothing).
void InstallBulletMemory();

// The pools themselves, for tests.
void* BulletMemoryAlloc(size_t size);
void BulletMemoryFree(void* block);
// Chunks taken so far.
size_t BulletMemoryChunks();

}  // namespace engine::detail

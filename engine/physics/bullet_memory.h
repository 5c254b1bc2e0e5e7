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

#include <cstddef>

namespace engine::detail {

// Installs the pools as Bullet's allocator; once per process, before the
// first world (later calls do nothing).
void InstallBulletMemory();

// The pools themselves, for tests.
void* BulletMemoryAlloc(size_t size);
void BulletMemoryFree(void* block);
// Chunks taken so far.
size_t BulletMemoryChunks();

}  // namespace engine::detail

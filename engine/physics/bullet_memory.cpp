// Free lists by size class for Bullet's allocations (see bullet_memory.h).

#include "engine/physics/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

namespace engine::detail {

namespace {

constexpr size_t kSmallestBlock = 32;
constexpr int kClasses = 8;  // 32, 64, ... 4096 bytes
constexpr size_t kLargestBlock = kSmallestBlock << (kClasses - 1);
constexpr size_t kChunkBytes = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

struct Chunk {
  uintptr_t begin;
  int sizeClass;
};

struct Pools {
  std::mutex mutex;  // Bullet may be used from more than one thread (tests)
  FreeBlock* free[kClasses] = {};
  std::vector<Chunk> chunks;  // by address, to tell our blocks from malloc's
};

// Never destroyed: static objects holding Bullet memory give it back during
// the process's exit.
Pools& ThePools() {
  static Pools* pools = new Pools();
  return *pools;
}

int ClassOf(size_t size) {
  int c = 0;
  for (size_t block = kSmallestBlock; block < size; block <<= 1) ++c;
  return c;
}

void Grow(Pools& p, int sizeClass) {
  const size_t block = kSmallestBlock << sizeClass;
  char* chunk = static_cast<char*>(::operator new(kChunkBytes));
  // Handed out from the chunk's start: the list is built back to front.
  for (size_t offset = kChunkBytes / block * block; offset >= block; offset -= block) {
    p.free[sizeClass] = new (chunk + offset - block) FreeBlock{p.free[sizeClass]};
  }
  const Chunk c{reinterpret_cast<uintptr_t>(chunk), sizeClass};
  p.chunks.insert(std::upper_bound(p.chunks.begin(), p.chunks.end(), c,
                                   [](const Chunk& a, const Chunk& b) { return a.begin < b.begin; }),
                  c);
}

}  // namespace

void* BulletMemoryAlloc(size_t size) {
  if (size > kLargestBlock) return std::malloc(size);
  Pools& p = ThePools();
  const int sizeClass = ClassOf(size);
  const std::lock_guard<std::mutex> lock(p.mutex);
  if (p.free[sizeClass] == nullptr) Grow(p, sizeClass);
  FreeBlock* b = p.free[sizeClass];
  p.free[sizeClass] = b->next;
  return b;
}

void BulletMemoryFree(void* block) {
  if (block == nullptr) return;
  Pools& p = ThePools();
  const auto address = reinterpret_cast<uintptr_t>(block);
  {
    const std::lock_guard<std::mutex> lock(p.mutex);
    auto it = std::upper_bound(p.chunks.begin(), p.chunks.end(), address,
                               [](uintptr_t a, const Chunk& c) { return a < c.begin; });
    if (it != p.chunks.begin() && address - (--it)->begin < kChunkBytes) {
      p.free[it->sizeClass] = new (block) FreeBlock{p.free[it->sizeClass]};
      return;
    }
  }
  std::free(block);
}

size_t BulletMemoryChunks() {
  Pools& p = ThePools();
  const std::lock_guard<std::mutex> lock(p.mutex);
  return p.chunks.size();
}

void InstallBulletMemory() {
#if !defined(__SANITIZE_ADDRESS__)
  static const bool installed = (btAlignedAllocSetCustom(&BulletMemoryAlloc, &BulletMemoryFree), true);
  (void)installed;
#endif
}

}  // namespace engine::detail

// The game executable's operator new: malloc plus a count (app/heap_count.h),
// so `game --bench ...` can say how many allocations a frame makes. One
// relaxed atomic add per allocation costs nothing measurable.

#include <cstdlib>
#include <new>

#include "app/heap_count.h"

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
void* Allocate(std::size_t n) {
  // The count goes up before malloc runs, so a request that then fails is counted too.
  heap_count::Note();
  // malloc(0) may return null, which would look like a failure here, so an empty request asks for
  // one byte.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* AllocateAligned(std::size_t n, std::align_val_t a) {
  heap_count::Note();
  const std::size_t align = static_cast<std::size_t>(a);
  // aligned_alloc wants a size that is a multiple of the alignment, so n is rounded up: 100 bytes
  // at alignment 64 become (100 + 63) / 64 * 64 = 128.
  if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  // The nothrow forms report failure as null. Letting bad_alloc out of a noexcept function would
  // end the program.
  try {
    return Allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return Allocate(n);
  } catch (...) {
    return nullptr;
  }
}
// Memory from malloc and from aligned_alloc is released by the same free, so the delete forms can
// ignore size and alignment.
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

#include "app/heap_count.h"

#include <atomic>

namespace heap_count {
namespace {
std::atomic<long> allocations{0};
}

void Note() noexcept { allocations.fetch_add(1, std::memory_order_relaxed); }
long Allocations() noexcept { return allocations.load(std::memory_order_relaxed); }
// Any program has allocated by the time it asks.
bool Counting() noexcept { return Allocations() > 0; }

}  // namespace heap_count

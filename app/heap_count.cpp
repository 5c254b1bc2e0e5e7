/*
 * Keeps a running total of noted allocations and, while tracing is on, stores sampled call stacks
 * in a fixed table that is printed later. Note feeds both. The table and its slot counter are not
 * cleared between runs, so a second tracing run goes on filling the slots that are left.
 */
#include "app/heap_count.h"

#include <execinfo.h>

#include <atomic>

namespace heap_count {
namespace {
std::atomic<long> allocations{0};

constexpr int kTraces = 48;
constexpr int kDepth = 24;
void* traces[kTraces][kDepth];
int traceDepth[kTraces];
std::atomic<int> slotsTaken{0};
std::atomic<bool> tracing{false};
long traceEvery = 1;
std::atomic<long> traceSeen{0};
// backtrace() may allocate itself (the unwinder loads on its first call).
thread_local bool inTrace = false;

void Trace() noexcept {
  // With traceEvery 3, calls 0, 3 and 6 are sampled. inTrace is tested first, so allocations made
  // by backtrace itself neither recurse nor move the sample count.
  if (inTrace || traceSeen.fetch_add(1, std::memory_order_relaxed) % traceEvery != 0) return;
  const int slot = slotsTaken.fetch_add(1, std::memory_order_relaxed);
  if (slot >= kTraces) return;
  inTrace = true;
  traceDepth[slot] = backtrace(traces[slot], kDepth);
  inTrace = false;
}
}  // namespace

void Note() noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (tracing.load(std::memory_order_relaxed)) Trace();
}
long Allocations() noexcept { return allocations.load(std::memory_order_relaxed); }
// Any program has allocated by the time it asks.
bool Counting() noexcept { return Allocations() > 0; }

void StartTracing(long every) noexcept {
  void* warm[2];
  inTrace = true;
  backtrace(warm, 2);
  inTrace = false;
  traceEvery = every > 0 ? every : 1;
  tracing = true;
}

void StopTracing() noexcept { tracing = false; }

void PrintTraces(std::FILE* to) noexcept {
  std::fflush(to);
  // slotsTaken keeps rising after the table is full, hence the cap.
  const int kept = slotsTaken.load() < kTraces ? slotsTaken.load() : kTraces;
  for (int i = 0; i < kept; ++i) {
    std::fprintf(to, "allocation %d:\n", i);
    std::fflush(to);
    backtrace_symbols_fd(traces[i], traceDepth[i], fileno(to));
  }
}

}  // namespace heap_count

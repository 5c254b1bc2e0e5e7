#pragma once
// Counts the process's heap allocations, for the bench mode's figures. The
// game executable replaces operator new (app/heap_count_new.cpp, linked into
// the executable only) and notes each allocation here; a program without the
// replacement (the tests) counts nothing and says so.

#include <cstdio>

namespace heap_count {

// Called by the replaced operator new.
void Note() noexcept;
// Allocations so far.
long Allocations() noexcept;
// True when allocations are being counted (the replacement is linked in).
bool Counting() noexcept;

// Call stacks of counted allocations, to find where a frame's come from:
// while tracing, the stack of one allocation in `every` is kept (a few dozen
// at most). Print them with PrintTraces and resolve the addresses with
// addr2line -f -C -e <the executable>.
void StartTracing(long every) noexcept;
void StopTracing() noexcept;
void PrintTraces(std::FILE* to) noexcept;

}  // namespace heap_count

#pragma once
// Counts the process's heap allocations, for the bench mode's figures. The
// game executable replaces operator new (app/heap_count_new.cpp, linked into
// the executable only) and notes each allocation here; a program without the
// replacement (the tests) counts nothing and says so.

namespace heap_count {

// Called by the replaced operator new.
void Note() noexcept;
// Allocations so far.
long Allocations() noexcept;
// True when allocations are being counted (the replacement is linked in).
bool Counting() noexcept;

}  // namespace heap_count

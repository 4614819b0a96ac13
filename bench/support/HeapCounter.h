#pragma once
// Counts heap allocations: every benchmark program links a replaced global operator new that counts
// each call, so a benchmark can report how many allocations its timed work made.

#include <cstdint>

namespace KfBench
{
/// Heap allocations made through operator new since the program started.
std::int64_t HeapAllocations();
} // namespace KfBench

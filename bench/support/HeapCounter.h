#pragma once
// Counts heap allocations: every benchmark program links a replaced global operator new and replaced C
// allocation functions (forwarding to the C library's own) that count each call, so a benchmark can
// report how many allocations its timed work made.

#include <cstdint>

namespace KfBench
{
/// Heap allocations made through operator new since the program started.
std::int64_t HeapAllocations();
/// Every heap allocation since the program started, by any path: malloc, calloc, realloc and the aligned
/// allocators, operator new's included (C libraries such as the GUI, stb and SDL allocate this way).
std::int64_t MallocAllocations();
} // namespace KfBench

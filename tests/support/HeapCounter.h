#pragma once
// Counts heap allocations through a replaced global operator new. Only programs that include this header
// link the replacement (the build sees the include), so every other program keeps the ordinary allocator.
// Used by tests and benchmarks to show that real-time paths and warm frames allocate nothing.

#include <cstdint>

namespace KfTest
{
/// Allocations made through operator new by every thread since the program started.
std::int64_t HeapAllocations();
/// Allocations made through operator new by the calling thread since it started.
std::int64_t HeapAllocationsOnThisThread();

/// Counts the calling thread's allocations from its construction on.
class AllocationScope
{
public:
    AllocationScope() : _start(HeapAllocationsOnThisThread()) {}
    std::int64_t Count() const { return HeapAllocationsOnThisThread() - _start; }

private:
    std::int64_t _start = 0;
};
} // namespace KfTest

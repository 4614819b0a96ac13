#pragma once
// Counts heap allocations made by the calling thread, through a replacement of the global operator new
// linked into the engine test program. Used to show that real-time paths allocate nothing.

#include <cstdint>

namespace AudioTest
{
/// Allocations made by this thread since the program started.
std::uint64_t AllocationsOnThisThread();

class AllocationScope
{
public:
    AllocationScope() : _start(AllocationsOnThisThread()) {}
    std::uint64_t Count() const { return AllocationsOnThisThread() - _start; }

private:
    std::uint64_t _start = 0;
};
} // namespace AudioTest

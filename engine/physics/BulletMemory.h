#pragma once
// Bullet's heap. Small blocks go back to free lists by size and are handed out again, so that Bullet's
// broadphase, which frees and takes tree nodes as bodies fall asleep and wake up, stops reaching the
// system heap once the world is warm. Installed before main (Bullet must not allocate before that);
// sanitizer builds keep the plain heap so that misuse of Bullet's memory is still caught. Thread-safe.

#include <cstdint>

namespace Orvel
{

class BulletMemory
{
public:
    /// Blocks taken from the system heap for Bullet since start (blocks handed out again do not count).
    static std::uint64_t SystemAllocations();
    /// Whether Bullet's allocations go through the free lists (false in sanitizer builds).
    static bool Pooled();
};

} // namespace Orvel

/*
 * Gives Bullet a pooling allocator, installed during static initialisation. Allocate rounds a
 * request up to a size class and reuses a freed block of that class if there is one; Free puts it
 * back on the class's list, guarded by one mutex. Requests above the largest class go to the
 * system heap and return to it. Address sanitizer builds skip the installation.
 */
#include "engine/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#define ORVEL_BULLET_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVEL_BULLET_PLAIN_HEAP 1
#endif
#endif

namespace Orvel
{
namespace
{
// Each block starts with a header holding its size class (-1: a large block from the system heap).
constexpr std::size_t kHeader = 16;
constexpr std::array<std::size_t, 6> kClassSizes = {64, 128, 256, 512, 1024, 2048};

struct FreeBlock
{
    // Stored in the freed block's own body, so the lists need no extra memory.
    FreeBlock* next;
};

struct Pools
{
    std::mutex mutex;
    std::array<FreeBlock*, kClassSizes.size()> free{};
    std::uint64_t systemAllocations = 0;
};

/// Never destroyed: Bullet objects freed during exit still hand their blocks back.
Pools& ThePools()
{
    static Pools* pools = new Pools;
    return *pools;
}

int ClassOf(std::size_t size)
{
    // The first class that fits wins: 65 bytes gets 128, and 2049 gets -1.
    for (std::size_t i = 0; i < kClassSizes.size(); ++i)
        if (size <= kClassSizes[i])
            return static_cast<int>(i);
    return -1;
}

[[maybe_unused]] void* Allocate(std::size_t size)
{
    const int sizeClass = ClassOf(size);
    Pools& pools = ThePools();
    {
        std::lock_guard<std::mutex> lock(pools.mutex);
        if (sizeClass >= 0)
        {
            FreeBlock*& head = pools.free[static_cast<std::size_t>(sizeClass)];
            if (head)
            {
                FreeBlock* block = head;
                head = block->next;
                // The header before the block still holds its class from the first allocation.
                return block;
            }
        }
        ++pools.systemAllocations;
    }
    // Takes the full class size, so that any later request of that class fits.
    const std::size_t body = sizeClass >= 0 ? kClassSizes[static_cast<std::size_t>(sizeClass)] : size;
    auto* raw = static_cast<unsigned char*>(std::malloc(kHeader + body));
    if (!raw)
        return nullptr;
    *reinterpret_cast<int*>(raw) = sizeClass;
    return raw + kHeader;
}

[[maybe_unused]] void Free(void* memory)
{
    if (!memory)
        return;
    unsigned char* raw = static_cast<unsigned char*>(memory) - kHeader;
    const int sizeClass = *reinterpret_cast<const int*>(raw);
    if (sizeClass < 0)
    {
        std::free(raw);
        return;
    }
    Pools& pools = ThePools();
    std::lock_guard<std::mutex> lock(pools.mutex);
    auto* block = static_cast<FreeBlock*>(memory);
    // The header is left untouched, as the next Free of this block reads it again.
    block->next = pools.free[static_cast<std::size_t>(sizeClass)];
    pools.free[static_cast<std::size_t>(sizeClass)] = block;
}

#if !defined(ORVEL_BULLET_PLAIN_HEAP)
const bool g_installed = []
{
    btAlignedAllocSetCustom(&Allocate, &Free);
    return true;
}();
#else
const bool g_installed = false;
#endif
} // namespace

std::uint64_t BulletMemory::SystemAllocations()
{
    Pools& pools = ThePools();
    std::lock_guard<std::mutex> lock(pools.mutex);
    return pools.systemAllocations;
}

bool BulletMemory::Pooled()
{
    return g_installed;
}

} // namespace Orvel

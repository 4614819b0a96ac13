/*
 * Replaces the global allocation operators so that every operator new is counted, once for the
 * process and once for the calling thread, before memory comes from the C allocator. The throwing
 * and nothrow forms share two helpers and differ only in how they report failure. Deletes just
 * free, so the counts never go down and a caller measures by subtracting two readings.
 */
#include "tests/support/HeapCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// Relaxed ordering is enough for a plain total; it orders no other memory between threads.
std::atomic<std::int64_t> g_allocations{0};
thread_local std::int64_t t_allocations = 0;

// Runs inside operator new, so it must not allocate through it, or it would recurse.
void Count()
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    ++t_allocations;
}

void* Allocate(std::size_t size) noexcept
{
    Count();
    // malloc(0) may return null, which OrThrow would take for exhausted memory, so an empty
    // request asks for one byte.
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept
{
    Count();
    const auto a = static_cast<std::size_t>(alignment);
    // Rounds up to a multiple of the alignment, as aligned_alloc expects: 20 bytes at 16 gives 35
    // / 16 * 16 = 32. Zero stays zero and is raised to one full alignment unit below.
    const std::size_t rounded = (size + a - 1) / a * a;
    return std::aligned_alloc(a, rounded == 0 ? a : rounded);
}

void* OrThrow(void* p)
{
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}
} // namespace

std::int64_t KfTest::HeapAllocations()
{
    return g_allocations.load(std::memory_order_relaxed);
}

std::int64_t KfTest::HeapAllocationsOnThisThread()
{
    return t_allocations;
}

void* operator new(std::size_t size)
{
    return OrThrow(Allocate(size));
}
void* operator new[](std::size_t size)
{
    return OrThrow(Allocate(size));
}
// The nothrow forms pass null straight to the caller instead of going through OrThrow.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return OrThrow(AllocateAligned(size, alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return OrThrow(AllocateAligned(size, alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AllocateAligned(size, alignment);
}

// free accepts memory from both malloc and aligned_alloc, so every delete form can ignore its size
// and alignment arguments.
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}

/*
 * Replaces the program's malloc family and its plain new and delete operators, so that each
 * allocation call is counted before the C library serves it. Two totals are kept: one for operator
 * new, one for the malloc family. Because operator new gets its memory from the replaced malloc,
 * one new raises both totals, while a direct malloc raises only the second. Freeing lowers
 * neither, so a caller measures a stretch of work by subtracting two readings.
 */
#include "bench/support/HeapCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<std::int64_t> g_allocations{0};
std::atomic<std::int64_t> g_mallocs{0};

// Relaxed order is enough here: the increment is atomic, so no count is lost between threads, and
// no other data is published through it.
void CountMalloc()
{
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

std::int64_t KfBench::HeapAllocations()
{
    return g_allocations.load(std::memory_order_relaxed);
}
std::int64_t KfBench::MallocAllocations()
{
    return g_mallocs.load(std::memory_order_relaxed);
}

// The C library's allocator under its own names, which the replacements below forward to.
extern "C"
{
    void* __libc_malloc(std::size_t size);
    void* __libc_calloc(std::size_t count, std::size_t size);
    void* __libc_realloc(void* p, std::size_t size);
    void* __libc_memalign(std::size_t alignment, std::size_t size);
    void __libc_free(void* p);

    void* malloc(std::size_t size)
    {
        CountMalloc();
        return __libc_malloc(size);
    }
    void* calloc(std::size_t count, std::size_t size)
    {
        CountMalloc();
        return __libc_calloc(count, size);
    }
    void* realloc(void* p, std::size_t size)
    {
        // Counts one per call, whether the block moves, grows in place or is new.
        CountMalloc();
        return __libc_realloc(p, size);
    }
    void* memalign(std::size_t alignment, std::size_t size)
    {
        CountMalloc();
        return __libc_memalign(alignment, size);
    }
    void* aligned_alloc(std::size_t alignment, std::size_t size)
    {
        CountMalloc();
        return __libc_memalign(alignment, size);
    }
    int posix_memalign(void** out, std::size_t alignment, std::size_t size)
    {
        CountMalloc();
        void* p = __libc_memalign(alignment, size);
        if (!p)
            return 12; // ENOMEM
        *out = p;
        return 0;
    }
    void free(void* p)
    {
        __libc_free(p);
    }
}

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so a request for 0 bytes
    // asks for 1.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return ::operator new(size);
}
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

#pragma once
// Counts every heap allocation of a benchmark program, by any path: replaced malloc, calloc, realloc and
// aligned allocators that forward to the C library's own and count each call (operator new's included,
// and the C libraries': the GUI, stb, SDL, the GL driver). Benchmarks only, never tests: the sanitizers
// bring allocators of their own.
//
// The replacements are defined here, so include this header from exactly one source file of a program
// (its benchmark file).

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace KfBench
{
namespace detail
{
inline std::atomic<std::int64_t> g_mallocs{0};
} // namespace detail

/// Heap allocations since the program started, through any allocation function.
inline std::int64_t MallocAllocations()
{
    return detail::g_mallocs.load(std::memory_order_relaxed);
}
} // namespace KfBench

// The C library's allocator under its own names, which the replacements forward to.
extern "C"
{
    void* __libc_malloc(std::size_t size);
    void* __libc_calloc(std::size_t count, std::size_t size);
    void* __libc_realloc(void* p, std::size_t size);
    void* __libc_memalign(std::size_t alignment, std::size_t size);
    void __libc_free(void* p);

    void* malloc(std::size_t size)
    {
        KfBench::detail::g_mallocs.fetch_add(1, std::memory_order_relaxed);
        return __libc_malloc(size);
    }
    void* calloc(std::size_t count, std::size_t size)
    {
        KfBench::detail::g_mallocs.fetch_add(1, std::memory_order_relaxed);
        return __libc_calloc(count, size);
    }
    void* realloc(void* p, std::size_t size)
    {
        KfBench::detail::g_mallocs.fetch_add(1, std::memory_order_relaxed);
        return __libc_realloc(p, size);
    }
    void* memalign(std::size_t alignment, std::size_t size)
    {
        KfBench::detail::g_mallocs.fetch_add(1, std::memory_order_relaxed);
        return __libc_memalign(alignment, size);
    }
    void* aligned_alloc(std::size_t alignment, std::size_t size)
    {
        KfBench::detail::g_mallocs.fetch_add(1, std::memory_order_relaxed);
        return __libc_memalign(alignment, size);
    }
    int posix_memalign(void** out, std::size_t alignment, std::size_t size)
    {
        KfBench::detail::g_mallocs.fetch_add(1, std::memory_order_relaxed);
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

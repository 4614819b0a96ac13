#pragma once
// A bounded lock-free queue for exactly one producer thread and one consumer thread. The ring is
// allocated once at construction; pushing and popping never block, never allocate and never throw.

#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

namespace Orvel
{
template <typename T> class SpscQueue
{
    static_assert(std::is_trivially_copyable_v<T>, "queue elements are copied between threads as plain data");

public:
    /// Capacity is rounded up to a power of two (at least 2).
    explicit SpscQueue(std::size_t capacity) : _capacity(RoundUp(capacity)), _mask(_capacity - 1)
    {
        _slots = std::make_unique<T[]>(_capacity);
    }
    SpscQueue(const SpscQueue&) = delete;
    SpscQueue& operator=(const SpscQueue&) = delete;

    /// Producer side. Returns false at once, leaving the queue unchanged, when it is full.
    bool TryPush(const T& value)
    {
        const std::size_t tail = _tail.load(std::memory_order_relaxed);
        if (tail - _cachedHead == _capacity)
        {
            _cachedHead = _head.load(std::memory_order_acquire);
            if (tail - _cachedHead == _capacity)
                return false;
        }
        _slots[tail & _mask] = value;
        _tail.store(tail + 1, std::memory_order_release);
        return true;
    }

    /// Consumer side. Returns false when the queue is empty.
    bool TryPop(T& out)
    {
        const std::size_t head = _head.load(std::memory_order_relaxed);
        if (head == _cachedTail)
        {
            _cachedTail = _tail.load(std::memory_order_acquire);
            if (head == _cachedTail)
                return false;
        }
        out = _slots[head & _mask];
        _head.store(head + 1, std::memory_order_release);
        return true;
    }

    std::size_t Capacity() const { return _capacity; }
    /// Number of queued elements; exact only when called from one of the two threads while the other is idle.
    std::size_t SizeApprox() const
    {
        return _tail.load(std::memory_order_acquire) - _head.load(std::memory_order_acquire);
    }

private:
    static std::size_t RoundUp(std::size_t n)
    {
        std::size_t c = 2;
        while (c < n)
            c <<= 1;
        return c;
    }

    static constexpr std::size_t CACHE_LINE = 64;

    std::size_t _capacity = 0;
    std::size_t _mask = 0;
    std::unique_ptr<T[]> _slots;
    // Producer-owned line: its write index and its last view of the consumer's index.
    alignas(CACHE_LINE) std::atomic<std::size_t> _tail{0};
    std::size_t _cachedHead = 0;
    // Consumer-owned line.
    alignas(CACHE_LINE) std::atomic<std::size_t> _head{0};
    std::size_t _cachedTail = 0;
};
} // namespace Orvel

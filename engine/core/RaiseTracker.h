#pragma once
// Which threads are inside a raise of a handler list right now, so that a replaced handler list is freed
// only when no raise can still be reading it. Each thread owns one slot (made on its first raise, reused
// after the thread ends) holding how deep it is in raises; entering costs one store with a full fence,
// leaving a plain store.

#include <atomic>
#include <cstdint>

namespace Orvel
{

class RaiseTracker
{
public:
    struct Slot
    {
        std::atomic<std::uint32_t> depth{0};
        std::atomic<bool> inUse{false};
        Slot* next = nullptr;
    };

    /// Marks this thread as inside one more raise; returns its slot and the depth to restore on leaving.
    static Slot& Enter(std::uint32_t& previousDepth)
    {
        Slot* slot = t_slot ? t_slot : Register();
        previousDepth = slot->depth.load(std::memory_order_relaxed);
        slot->depth.store(previousDepth + 1, std::memory_order_seq_cst);
        return *slot;
    }
    static void Leave(Slot& slot, std::uint32_t previousDepth)
    {
        slot.depth.store(previousDepth, std::memory_order_release);
    }
    /// Whether no thread is inside a raise now. What was unpublished before this call returned true can
    /// no longer be reached by any raise.
    static bool NoneRaising();

private:
    static Slot* Register();
    static thread_local Slot* t_slot;
};

} // namespace Orvel

#pragma once
// Which threads are inside a raise of a handler list right now, and the replaced handler lists waiting
// until no raise can still be reading them. Each thread owns one slot (made on its first raise, reused
// after the thread ends) holding how deep it is in raises; entering costs one store with a full fence,
// leaving a plain store. Retired lists are kept in one list for every event, so that a raise never has
// to touch its event again after the last handler returned (a handler may destroy the event's owner).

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

    /// Something freed once no raise can reach it.
    struct Retired
    {
        Retired* nextRetired = nullptr;
        void (*free)(Retired*) = nullptr;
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

    /// Hands over something unpublished (no raise that begins from now on can reach it).
    static void Retire(Retired* node) { PushRetired(node, node); }
    /// Frees what was retired when no raise is running (otherwise keeps it for a later call).
    static void Reclaim();
    static bool HasRetired() { return s_retired.load(std::memory_order_relaxed) != nullptr; }

private:
    static Slot* Register();
    static void PushRetired(Retired* first, Retired* last);
    static thread_local Slot* t_slot;
    static std::atomic<Retired*> s_retired;
};

} // namespace Orvel

#include "engine/core/RaiseTracker.h"

#include <mutex>

namespace Orvel
{
namespace
{
// Slots are never freed (a raise on another thread may be scanning them); a thread that ends gives its
// slot back for the next thread.
std::atomic<RaiseTracker::Slot*> g_slots{nullptr};
std::mutex g_registerMutex;

struct SlotOwner
{
    RaiseTracker::Slot* slot = nullptr;
    ~SlotOwner()
    {
        if (slot)
            slot->inUse.store(false, std::memory_order_release);
    }
};
thread_local SlotOwner t_owner;
} // namespace

thread_local RaiseTracker::Slot* RaiseTracker::t_slot = nullptr;
std::atomic<RaiseTracker::Retired*> RaiseTracker::s_retired{nullptr};

RaiseTracker::Slot* RaiseTracker::Register()
{
    std::lock_guard lock(g_registerMutex);
    Slot* found = nullptr;
    for (Slot* s = g_slots.load(std::memory_order_acquire); s && !found; s = s->next)
        if (!s->inUse.load(std::memory_order_acquire))
            found = s;
    if (!found)
    {
        found = new Slot;
        found->next = g_slots.load(std::memory_order_relaxed);
        g_slots.store(found, std::memory_order_release);
    }
    found->inUse.store(true, std::memory_order_release);
    t_owner.slot = found;
    t_slot = found;
    return found;
}

bool RaiseTracker::NoneRaising()
{
    for (Slot* s = g_slots.load(std::memory_order_acquire); s; s = s->next)
        if (s->depth.load(std::memory_order_seq_cst) != 0)
            return false;
    return true;
}

void RaiseTracker::PushRetired(Retired* first, Retired* last)
{
    Retired* head = s_retired.load(std::memory_order_relaxed);
    do
        last->nextRetired = head;
    while (!s_retired.compare_exchange_weak(head, first, std::memory_order_seq_cst));
}

void RaiseTracker::Reclaim()
{
    // A raise that began after an item was unpublished cannot reach it, so no thread raising after the
    // batch was taken proves nobody reads the batch.
    Retired* batch = s_retired.exchange(nullptr, std::memory_order_seq_cst);
    if (!batch)
        return;
    if (!NoneRaising())
    {
        Retired* last = batch;
        while (last->nextRetired)
            last = last->nextRetired;
        PushRetired(batch, last);
        return;
    }
    while (batch)
    {
        Retired* next = batch->nextRetired;
        batch->free(batch);
        batch = next;
    }
}

} // namespace Orvel

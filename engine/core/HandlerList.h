#pragma once
// The handler list behind every multicast event of the engine and the framework (Orvel::Event,
// KorvaEngine::AutoEvent): handlers are raised synchronously in the order they were added.
//
// Threading: Add, Remove and Clear are safe from any thread; they copy the list under a mutex and
// publish the copy through an atomic pointer. Raise takes no lock and allocates nothing: it marks its
// thread as raising (RaiseTracker), walks the published copy and skips entries removed meanwhile, so a
// handler removed during a raise (by itself, another handler or another thread) is not called later in that
// raise, and one added during a raise is first called by the next raise; a handler may destroy the list
// itself. Replaced copies and removed entries are kept until no raise is running on any thread and
// freed then (by the last raise to leave or the next change of any list).

#include "engine/core/RaiseTracker.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace Orvel
{

/// Identifies one subscription; 0 is never a valid id.
using EventId = std::uint64_t;

template <typename... Args> class HandlerList
{
public:
    using Handler = std::function<void(Args...)>;

    HandlerList() = default;
    /// A raise running now (the owner destroyed from one of its handlers) calls no handler after this.
    ~HandlerList()
    {
        {
            std::lock_guard lock(_writeMutex);
            for (Snapshot* taken : _taken)
            {
                taken->ownerGone.store(true, std::memory_order_release);
                for (Entry* entry : taken->entries)
                    entry->removed.store(true, std::memory_order_release);
            }
            if (Snapshot* current = _current.exchange(nullptr, std::memory_order_seq_cst))
            {
                for (Entry* entry : current->entries)
                    entry->removed.store(true, std::memory_order_release);
                current->ownsAll = true;
                RaiseTracker::Retire(current);
            }
        }
        RaiseTracker::Reclaim();
    }
    HandlerList(const HandlerList&) = delete;
    HandlerList& operator=(const HandlerList&) = delete;

    /// Adds a handler; returns the id to remove it with (0, adding nothing, for an empty handler).
    EventId Add(Handler handler)
    {
        if (!handler)
            return 0;
        const EventId id = _nextId.fetch_add(1, std::memory_order_relaxed) + 1;
        // The entry is made once; a publish that has to start again only copies pointers again.
        auto* entry = new Entry{id, std::move(handler)};
        {
            std::lock_guard lock(_writeMutex);
            Publish(
                [&](Snapshot& next)
                {
                    next.entries.push_back(entry);
                    return true;
                });
        }
        RaiseTracker::Reclaim();
        return id;
    }

    /// Removes the handler with this id; false when there is none.
    bool Remove(EventId id)
    {
        if (id == 0)
            return false;
        const bool removed = Unsubscribe(id);
        RaiseTracker::Reclaim();
        return removed;
    }

    /// Removes every handler (a raise that is running calls none of them afterwards).
    void Clear()
    {
        {
            std::lock_guard lock(_writeMutex);
            Snapshot* old = _current.exchange(nullptr, std::memory_order_seq_cst);
            _count.store(0, std::memory_order_relaxed);
            if (!old)
                return;
            for (Entry* entry : old->entries)
                entry->removed.store(true, std::memory_order_release);
            old->ownsAll = true;
            RaiseTracker::Retire(old);
        }
        RaiseTracker::Reclaim();
    }

    /// Calls every handler present when the raise began, in the order added.
    template <typename... CallArgs> void Raise(CallArgs&&... args) const
    {
        if (!_current.load(std::memory_order_relaxed))
            return;
        std::uint32_t depth = 0;
        RaiseTracker::Slot& slot = RaiseTracker::Enter(depth);
        if (const Snapshot* snapshot = _current.load(std::memory_order_seq_cst))
            CallAll(*snapshot, args...);
        RaiseTracker::Leave(slot, depth);
        // Nothing of this list is read from here on: a handler may have destroyed it.
        if (depth == 0 && RaiseTracker::HasRetired())
            RaiseTracker::Reclaim();
    }

    /// Takes every handler off the list, then calls them (handlers added meanwhile stay for the next
    /// raise).
    template <typename... CallArgs> void RaiseAndClear(CallArgs&&... args)
    {
        if (!_current.load(std::memory_order_relaxed))
            return;
        Snapshot* taken = nullptr;
        {
            std::lock_guard lock(_writeMutex);
            taken = _current.exchange(nullptr, std::memory_order_seq_cst);
            _count.store(0, std::memory_order_relaxed);
            if (!taken)
                return;
            _taken.push_back(taken);
        }
        CallAll(*taken, args...);
        // A handler may have destroyed this list (its destructor flags the taken copy then).
        if (!taken->ownerGone.load(std::memory_order_acquire))
        {
            std::lock_guard lock(_writeMutex);
            for (auto it = _taken.begin(); it != _taken.end(); ++it)
                if (*it == taken)
                {
                    _taken.erase(it);
                    break;
                }
        }
        taken->ownsAll = true;
        RaiseTracker::Retire(taken);
        RaiseTracker::Reclaim();
    }

    std::size_t Count() const { return _count.load(std::memory_order_relaxed); }
    bool IsEmpty() const { return Count() == 0; }

private:
    bool Unsubscribe(EventId id)
    {
        std::lock_guard lock(_writeMutex);
        Entry* found = nullptr;
        const bool published = Publish(
            [&](Snapshot& next)
            {
                for (auto it = next.entries.begin(); it != next.entries.end(); ++it)
                    if ((*it)->id == id)
                    {
                        found = *it;
                        next.entries.erase(it);
                        return true;
                    }
                return false;
            },
            &found);
        if (published)
            return true;
        // A handler taken by a running RaiseAndClear is still waiting for its call.
        for (Snapshot* taken : _taken)
            for (Entry* entry : taken->entries)
                if (entry->id == id && !entry->removed.load(std::memory_order_relaxed))
                {
                    entry->removed.store(true, std::memory_order_release);
                    return true;
                }
        return false;
    }

    struct Entry
    {
        EventId id = 0;
        Handler handler;
        std::atomic<bool> removed{false};
    };
    // One published copy of the list. Once replaced it is retired with the entries that the change
    // dropped (or all of them: ownsAll) and freed when no raise can still be reading it.
    struct Snapshot : RaiseTracker::Retired
    {
        Snapshot() { free = &FreeRetired; }
        std::vector<Entry*> entries;
        Entry* dropped = nullptr;
        bool ownsAll = false;
        std::atomic<bool> ownerGone{false};
    };

    template <typename... CallArgs> static void CallAll(const Snapshot& snapshot, CallArgs&... args)
    {
        for (const Entry* entry : snapshot.entries)
            if (!entry->removed.load(std::memory_order_acquire))
                entry->handler(args...);
    }

    // Caller holds _writeMutex (and reclaims after letting it go: freeing entries runs the handlers'
    // destructors, which may subscribe again). Copies the current list, applies the change and publishes
    // the copy with a compare-and-swap, so a change never replaces a list it did not copy (a failed swap
    // starts again from what is there now). *dropped (when given) is the entry the change took out: it is
    // marked removed and freed with the replaced copy.
    template <typename F> bool Publish(F&& change, Entry** dropped = nullptr)
    {
        Snapshot* current = _current.load(std::memory_order_acquire);
        for (;;)
        {
            auto* next = new Snapshot;
            if (current)
                next->entries = current->entries;
            if (!change(*next))
            {
                delete next;
                return false;
            }
            if (next->entries.empty())
            {
                delete next;
                next = nullptr;
            }
            if (_current.compare_exchange_strong(current, next, std::memory_order_seq_cst))
            {
                _count.store(next ? next->entries.size() : 0, std::memory_order_relaxed);
                if (dropped && *dropped)
                    (*dropped)->removed.store(true, std::memory_order_release);
                if (current)
                {
                    current->dropped = dropped ? *dropped : nullptr;
                    RaiseTracker::Retire(current);
                }
                return true;
            }
            delete next;
            if (dropped)
                *dropped = nullptr;
        }
    }

    static void FreeRetired(RaiseTracker::Retired* retired) { Free(static_cast<Snapshot*>(retired)); }

    static void Free(Snapshot* snapshot)
    {
        if (snapshot->ownsAll)
            for (Entry* entry : snapshot->entries)
                delete entry;
        else
            delete snapshot->dropped;
        delete snapshot;
    }

    std::atomic<Snapshot*> _current{nullptr};
    std::atomic<std::size_t> _count{0};
    std::atomic<EventId> _nextId{0};
    std::mutex _writeMutex;
    std::vector<Snapshot*> _taken;
};

} // namespace Orvel

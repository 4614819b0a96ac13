#pragma once
// One list of event handlers: raised synchronously in the order added. The list is an immutable snapshot
// replaced atomically on every change, so handlers may add or remove handlers (their own included) while
// the list is being raised, and subscribing is safe from any thread. Raising takes no lock and allocates
// nothing.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace KorvaEngine
{

/// Identifies one subscription; 0 is never a valid id.
using EventHandlerId = std::uint64_t;

template <typename... Args> class EventHandlers
{
public:
    using Handler = std::function<void(Args...)>;

    struct Entry
    {
        EventHandlerId _id = 0;
        Handler _handler;
    };
    using List = std::vector<Entry>;
    using Snapshot = std::shared_ptr<const List>;

    EventHandlers() = default;
    EventHandlers(const EventHandlers&) = delete;
    EventHandlers& operator=(const EventHandlers&) = delete;

    /// Adds a handler; returns the id to remove it with (0, adding nothing, for an empty handler).
    EventHandlerId Add(Handler handler)
    {
        if (!handler)
            return 0;
        const EventHandlerId id = _nextId.fetch_add(1, std::memory_order_relaxed) + 1;
        Update(
            [&](List& list)
            {
                list.push_back(Entry{id, handler});
                return true;
            });
        return id;
    }

    /// Removes the handler with this id; false when there is none.
    bool Remove(EventHandlerId id)
    {
        if (id == 0)
            return false;
        return Update(
            [&](List& list)
            {
                for (auto it = list.begin(); it != list.end(); ++it)
                {
                    if (it->_id == id)
                    {
                        list.erase(it);
                        return true;
                    }
                }
                return false;
            });
    }

    void Clear() { _handlers.store(Snapshot(), std::memory_order_release); }

    /// Empties the list and returns the handlers it held (null when it held none).
    Snapshot TakeAll() { return _handlers.exchange(Snapshot(), std::memory_order_acq_rel); }

    /// The handlers present now, in the order added (null when there are none).
    Snapshot Handlers() const { return _handlers.load(std::memory_order_acquire); }

    /// Calls every handler present when the raise began, in the order added.
    template <typename... CallArgs> void Raise(CallArgs&&... args) const
    {
        const Snapshot snapshot = Handlers();
        if (snapshot)
            RaiseAll(*snapshot, args...);
    }

    /// Calls each handler of a list taken from Handlers() or TakeAll().
    template <typename... CallArgs> static void RaiseAll(const List& list, CallArgs&... args)
    {
        for (const Entry& entry : list)
            entry._handler(args...);
    }

    std::size_t Count() const
    {
        const Snapshot snapshot = Handlers();
        return snapshot ? snapshot->size() : 0;
    }

    bool IsEmpty() const { return Count() == 0; }

private:
    // Copies the current list, applies the change and publishes the copy unless another thread changed
    // the list meanwhile (then it starts again). Returns what the change returned.
    template <typename F> bool Update(F&& change)
    {
        Snapshot current = _handlers.load(std::memory_order_acquire);
        for (;;)
        {
            auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
            if (!change(*next))
                return false;
            Snapshot desired = next->empty() ? Snapshot() : Snapshot(std::move(next));
            if (_handlers.compare_exchange_weak(current, desired, std::memory_order_acq_rel))
                return true;
        }
    }

    std::atomic<Snapshot> _handlers;
    std::atomic<EventHandlerId> _nextId{0};
};

} // namespace KorvaEngine

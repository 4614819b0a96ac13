#pragma once
// A multicast event: handlers are raised synchronously in the order they were added. The handler list
// is an immutable snapshot replaced atomically on add and remove, so a handler may add or remove
// handlers (its own included) while the event is being raised, and subscription is safe from any thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Orvel
{

/// Identifies one subscription; 0 is never a valid id.
using EventId = std::uint64_t;

template <typename... Args> class Event
{
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Adds a handler; returns the id to remove it with.
    EventId Add(Handler handler)
    {
        const EventId id = _nextId.fetch_add(1) + 1;
        auto entry = std::make_shared<Entry>(Entry{id, std::move(handler)});
        Update([&](List& list) { list.push_back(std::move(entry)); });
        return id;
    }

    /// Removes the handler with this id; returns false when there is none.
    bool Remove(EventId id)
    {
        bool removed = false;
        Update([&](List& list) {
            for (auto it = list.begin(); it != list.end(); ++it)
            {
                if ((*it)->id == id)
                {
                    list.erase(it);
                    removed = true;
                    return;
                }
            }
        });
        return removed;
    }

    void Clear()
    {
        std::atomic_store(&_handlers, std::shared_ptr<const List>());
    }

    /// Calls every handler present when the raise began, in the order added.
    template <typename... CallArgs> void Raise(CallArgs&&... args) const
    {
        auto snapshot = std::atomic_load(&_handlers);
        if (!snapshot)
            return;
        for (const auto& entry : *snapshot)
            entry->handler(args...);
    }

    std::size_t Count() const
    {
        auto snapshot = std::atomic_load(&_handlers);
        return snapshot ? snapshot->size() : 0;
    }

private:
    struct Entry
    {
        EventId id;
        Handler handler;
    };
    using List = std::vector<std::shared_ptr<Entry>>;

    template <typename F> void Update(F&& change)
    {
        auto current = std::atomic_load(&_handlers);
        for (;;)
        {
            auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
            change(*next);
            std::shared_ptr<const List> desired = std::move(next);
            if (std::atomic_compare_exchange_weak(&_handlers, &current, desired))
                return;
        }
    }

    std::shared_ptr<const List> _handlers;
    std::atomic<EventId> _nextId{0};
};

} // namespace Orvel

#pragma once
// An event with two handler lists: `_pOnEvent` keeps its handlers, `_pOnNextEvent` is emptied each time
// the event fires (call me next time). AutoEvent<> takes no arguments; AutoEvent<A>, <A, B>, <A, B, C> and
// <A, B, C, D> pass one to four. Main thread for raising; subscribing is safe from any thread.

#include "core/events/EventHandlers.h"

namespace KorvaEngine
{

template <typename... Args> class AutoEvent
{
    static_assert(sizeof...(Args) <= 4, "AutoEvent passes at most four arguments");

public:
    using Handlers = EventHandlers<Args...>;
    using Handler = typename Handlers::Handler;

    AutoEvent() = default;
    ~AutoEvent()
    {
        for (Firing* firing = Firing::innermost; firing != nullptr; firing = firing->outer)
            if (firing->event == this)
                firing->destroyed = true;
    }
    AutoEvent(const AutoEvent&) = delete;
    AutoEvent& operator=(const AutoEvent&) = delete;

    /// Handlers called every time the event fires.
    Handlers& _pOnEvent() { return _onEvent; }
    /// Handlers called the next time the event fires, then dropped.
    Handlers& _pOnNextEvent() { return _onNextEvent; }

    /// Fires: calls the persistent handlers, then takes the one-shot handlers and calls them. A one-shot
    /// handler that subscribes again while being called stays subscribed for the following firing. A handler
    /// may destroy the event's owner: nothing of the event is touched after that.
    void OnEvent(Args... args)
    {
        Firing firing(this);
        _onEvent.Raise(args...);
        if (!firing.destroyed)
            _onNextEvent.RaiseAndClear(args...);
    }

private:
    // The firings running on this thread, innermost first, kept on their stack frames; the destructor marks
    // its own, so every firing of a destroyed event, nested ones too, stops touching it.
    struct Firing
    {
        explicit Firing(const void* firedEvent) : event(firedEvent), outer(innermost) { innermost = this; }
        ~Firing() { innermost = outer; }
        Firing(const Firing&) = delete;
        Firing& operator=(const Firing&) = delete;

        const void* event;
        Firing* outer;
        bool destroyed = false;
        static inline thread_local Firing* innermost = nullptr;
    };

    Handlers _onEvent;
    Handlers _onNextEvent;
};

} // namespace KorvaEngine

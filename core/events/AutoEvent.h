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
    AutoEvent(const AutoEvent&) = delete;
    AutoEvent& operator=(const AutoEvent&) = delete;

    /// Handlers called every time the event fires.
    Handlers& _pOnEvent() { return _onEvent; }
    /// Handlers called the next time the event fires, then dropped.
    Handlers& _pOnNextEvent() { return _onNextEvent; }

    /// Fires: calls the persistent handlers, then takes the one-shot handlers and calls them. A one-shot
    /// handler that subscribes again while being called stays subscribed for the following firing.
    void OnEvent(Args... args)
    {
        _onEvent.Raise(args...);
        _onNextEvent.RaiseAndClear(args...);
    }

private:
    Handlers _onEvent;
    Handlers _onNextEvent;
};

} // namespace KorvaEngine

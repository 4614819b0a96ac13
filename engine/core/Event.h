#pragma once
// A multicast event of the engine: handlers are raised synchronously in the order they were added; a
// handler may add or remove handlers (its own included) while the event is being raised, and
// subscription is safe from any thread. See HandlerList for the rules of a raise.

#include "engine/core/HandlerList.h"

namespace Orvel
{

template <typename... Args> using Event = HandlerList<Args...>;

} // namespace Orvel

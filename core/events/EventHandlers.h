#pragma once
// One list of event handlers of the framework: the engine's handler list (raised synchronously in the
// order added, lock-free to raise, safe to change from any thread and from inside a raise).

#include "engine/core/HandlerList.h"

namespace KorvaEngine
{

/// Identifies one subscription; 0 is never a valid id.
using EventHandlerId = Orvel::EventId;

template <typename... Args> using EventHandlers = Orvel::HandlerList<Args...>;

} // namespace KorvaEngine

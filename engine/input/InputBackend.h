#pragma once
// Where input comes from: a device back-end (SdlInput) or a script (ScriptedInput). The input system
// asks its back-end once per frame, at the start of the frame, to bring the state up to date.

#include "engine/input/InputState.h"

namespace Orvel
{

class InputBackend
{
public:
    virtual ~InputBackend() = default;
    virtual const char* BackendName() const = 0;
    /// Applies what happened since the last poll to the state (its this-frame flags are already clear).
    virtual void Poll(InputState& state) = 0;
};

} // namespace Orvel

#pragma once
// The UI's pointer read from the engine's input (Orvel::Input): the primary pointer, the left mouse
// button or the first touch. A press that begins while the immediate-mode GUI (the debug tools) wants
// the pointer is kept from the UI until it is released, so using a debug window does not also press the
// game's buttons underneath.

#include "engine/ui/PointerSource.h"

namespace Orvel
{

class InputPointerSource : public PointerSource
{
public:
    PointerSample Read() override;

private:
    bool _pressTakenByGui = false;
};

} // namespace Orvel

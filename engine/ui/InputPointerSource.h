#pragma once
// The UI's pointer read from the engine's input (Orvel::Input): the primary pointer, the left mouse
// button or the first touch.

#include "engine/ui/PointerSource.h"

namespace Orvel
{

class InputPointerSource : public PointerSource
{
public:
    PointerSample Read() override;
};

} // namespace Orvel

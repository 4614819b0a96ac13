#include "engine/ui/InputPointerSource.h"

#include "engine/input/Input.h"

namespace Orvel
{

PointerSample InputPointerSource::Read()
{
    PointerSample s;
    s.held = Input::PointerHeld();
    s.pressed = Input::PointerPressed();
    s.released = Input::PointerReleased();
    s.position = Input::PointerPosition();
    return s;
}

} // namespace Orvel

/*
 * Copies the engine's pointer state into a sample, blanking the held, pressed and released flags
 * of a press the GUI took; the position still goes through.
 */
#include "engine/ui/InputPointerSource.h"

#include "engine/gui/GuiSystem.h"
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
    if (s.pressed)
    {
        const GuiSystem* gui = GuiSystem::Current();
        _pressTakenByGui = gui && gui->WantsPointer();
    }
    if (_pressTakenByGui)
    {
        // The latch drops before the flags are cleared, so the release frame itself stays hidden
        // too.
        if (s.released || !s.held)
            _pressTakenByGui = false;
        s.held = s.pressed = s.released = false;
    }
    return s;
}

} // namespace Orvel

#pragma once
// The screen element of a button: it drives the button control on its own object and can press it as a
// finger would.

#include "ui/elements/ScreenInputElementBase.h"

#include <string>

namespace Orvel
{
class Button;
}

class ScreenButton : public ScreenInputElementBase
{
    ORVEL_REFLECT(ScreenButton)

public:
    static constexpr const char* LOG_TAG = "[ScreenButton] ";

    /// Presses the button through the UI event system as a finger would (down in the next frame, up in
    /// the one after); without an event system, clicks it at once if it can be used. Without a button
    /// control, a warning and nothing else.
    void SimulatePress();

    Orvel::Button* _pButtonImpl() const;
    Orvel::Selectable* _pCoreInputImpl() const override;
    std::string _pLogTag() const;

protected:
    void OnInitialiseInputElement() override;

private:
    Orvel::Ref<Orvel::Button> _buttonImpl;
};

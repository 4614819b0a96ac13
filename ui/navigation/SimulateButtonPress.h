#pragma once
// Presses a UI button as a finger would: a touch goes down at the centre of the button's rectangle and
// lifts on the next read of the UI's input, so the button runs exactly as for a tap (interactable
// checks included).

namespace Orvel
{
class Button;
}

namespace KorvaEngine
{
class SimulateButtonPress
{
public:
    static constexpr const char* LOG_TAG = "[SimulateButtonPress] ";

    /// Queues the tap on the overridable input; false (with an error line) without one, or when a
    /// simulated press is still waiting to be read (a warning line).
    static bool SimulateButtonPressAttempt(Orvel::Button& button);
    /// Runs the button's click handlers at once.
    static void SimulateButtonPressSuccess(Orvel::Button& button);
};
} // namespace KorvaEngine

#include "ui/navigation/SimulateButtonPress.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIEventSystem.h"

#include <string>

namespace KorvaEngine
{
bool SimulateButtonPress::SimulateButtonPressAttempt(Orvel::Button& button)
{
    // The UI event system is the input that can be overridden: its simulated finger is read before the
    // real pointer and expires once read.
    Orvel::UIEventSystem* input = Orvel::UIEventSystem::Current();
    if (!input)
    {
        Orvel::LogError(std::string(LOG_TAG) + "Cannot simulate button press without OverridableInput");
        return false;
    }
    if (input->HasSimulatedInput())
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "A simulated press is still pending; '" +
                          button.gameObject().Name() + "' is not pressed");
        return false;
    }
    return input->SimulateClick(button);
}

void SimulateButtonPress::SimulateButtonPressSuccess(Orvel::Button& button)
{
    button.InvokeClick();
}
} // namespace KorvaEngine

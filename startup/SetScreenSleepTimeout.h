#pragma once
// Sets the device's screen sleep time-out when created: never sleep, or the system setting.

#include "engine/reflect/TypeRegistry.h"

#include <utility>
#include <vector>

class SetScreenSleepTimeout : public Orvel::Behaviour
{
    ORVEL_REFLECT(SetScreenSleepTimeout)

public:
    enum class ESleepTimeout : int
    {
        NEVER_SLEEP = -1,
        SYSTEM_SETTING = -2,
    };

    static constexpr const char* LOG_TAG = "[SetScreenSleepTimeout] ";

    // Hooks, called by the engine only.
    /// Hands `_sleepTimeout` to the platform's screen-sleep setting.
    void OnCreated() override;

private:
    // Scene editor.
    ESleepTimeout _sleepTimeout = ESleepTimeout::SYSTEM_SETTING;
};

template <> struct Orvel::EnumNames<SetScreenSleepTimeout::ESleepTimeout>
{
    static constexpr bool kDefined = true;
    static std::vector<std::pair<SetScreenSleepTimeout::ESleepTimeout, const char*>> Names()
    {
        return {{SetScreenSleepTimeout::ESleepTimeout::NEVER_SLEEP, "NEVER_SLEEP"},
                {SetScreenSleepTimeout::ESleepTimeout::SYSTEM_SETTING, "SYSTEM_SETTING"}};
    }
};

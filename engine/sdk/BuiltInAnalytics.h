#pragma once
// Offline stand-in for the engine's built-in analytics service: its enable switch, its
// initialise-at-start-up flag and its resume-initialisation call. There is no service to reach, so it
// never becomes initialised and says so; custom events sent while it is enabled are recorded in the
// offline event log. Main thread.

#include "engine/platform/Json.h"

#include <string>

namespace Orvel
{
class OfflineEventLog;

class BuiltInAnalytics
{
public:
    static BuiltInAnalytics& Instance();
    /// Says once that it runs offline.
    BuiltInAnalytics();

    void SetEnabled(bool enabled) { _enabled = enabled; }
    bool IsEnabled() const { return _enabled; }
    void SetInitializeOnStartup(bool initializeOnStartup) { _initializeOnStartup = initializeOnStartup; }
    bool InitializeOnStartup() const { return _initializeOnStartup; }

    /// Would connect to the service; offline it cannot, so it logs one line and returns false.
    bool ResumeInitialization();
    /// Always false: the service is never reached.
    bool IsInitialized() const { return false; }
    /// Records a custom event (name and parameters) in the offline event log. False (one warning line)
    /// while disabled or with an empty name; false when the line could not be written.
    bool CustomEvent(const std::string& eventName, const Json::Value& parameters = Json::Value::object());

private:
    bool _enabled = false;
    bool _initializeOnStartup = true;
};

} // namespace Orvel

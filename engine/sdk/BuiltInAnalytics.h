#pragma once
// Offline stand-in for the engine's built-in analytics service: its enable switch, its
// initialise-at-start-up flag and its resume-initialisation call. There is no service to reach, so it
// never becomes initialised and says so. Main thread.

namespace Orvel
{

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

private:
    bool _enabled = false;
    bool _initializeOnStartup = true;
};

} // namespace Orvel

#pragma once
// The screen sleep time-out: never sleep, or follow the system setting. With the window system up,
// never-sleep disables the screen saver and the system setting enables it again; without one the value
// is only recorded, and applied when the window code calls Apply after opening its window. Main thread.

namespace Orvel
{

class ScreenSleep
{
public:
    static constexpr int NEVER_SLEEP = -1;
    static constexpr int SYSTEM_SETTING = -2;

    /// Records the time-out (NEVER_SLEEP, SYSTEM_SETTING, or seconds, which this platform treats as the
    /// system setting) and applies it; true when a window system took it.
    static bool SetTimeout(int timeout);
    static int Timeout();
    /// Applies the recorded time-out to the window system; false when none is up.
    static bool Apply();
    /// Whether the screen saver is disabled at the moment (false without a window system).
    static bool IsScreenSaverDisabled();
};

} // namespace Orvel

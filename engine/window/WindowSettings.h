#pragma once
// How the game window is made: size (portrait 540x960 by default), title, resizing and frame pacing.

#include <string>

namespace Orvel
{

struct WindowSettings
{
    /// Size in screen units (the drawable may be larger on high-density displays).
    int width = 540;
    int height = 960;
    /// Empty: the product's window title (ProductIdentity).
    std::string title;
    bool resizable = true;
    /// Shrinks the window, keeping its shape, when it is larger than the desktop's usable area (an exact
    /// size matters for screenshots: turn this off there).
    bool fitToDesktop = true;
    /// F11 switches between the window and full screen on the desktop's resolution.
    bool fullscreenKey = true;
    /// Waits for the display's refresh on each swap where the driver supports it.
    bool vsync = true;
    /// Frames per second the pacing holds when vsync is off or unsupported; 0 runs unpaced.
    int frameRateCap = 60;
    /// Creates the window without showing it (benchmarks, screenshots).
    bool hidden = false;
};

} // namespace Orvel

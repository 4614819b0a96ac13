#pragma once
// The size in pixels of the surface the game draws to: the window's drawable area, or a virtual screen
// (540x960 by default) when running headless. Cameras and input read it; the window and the render
// system write it.

namespace Orvel
{

class Screen
{
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    static int Width();
    static int Height();
    /// Sets the size; values below 1 are refused with an error line and the size is kept.
    static bool SetSize(int width, int height);
    /// Back to the default virtual size.
    static void Reset();
};

} // namespace Orvel

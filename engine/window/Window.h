#pragma once
// The game window: an SDL window with an OpenGL 3.3 core context, its events for the frame, buffer
// swaps and frame pacing. Shared by the systems that use it (render, input, GUI); it closes when the
// last of them lets go. Closing it asks the running engine to quit.

#include "engine/window/FramePacer.h"
#include "engine/window/WindowSettings.h"

#include <SDL2/SDL_events.h>
#include <memory>
#include <vector>

struct SDL_Window;

namespace Orvel
{

class Window
{
public:
    /// Opens a window with a current OpenGL 3.3 core context; null with one line when there is no
    /// display (SDL's dummy or off-screen video driver) or the context cannot be made.
    static std::shared_ptr<Window> Create(const WindowSettings& settings = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return _window; }
    void* GlContext() const { return _context; }
    void MakeCurrent();

    // Size.
    /// Size in screen units (mouse coordinates use these).
    int Width() const;
    int Height() const;
    /// Size of the drawable in pixels (what the renderer draws and the screen size reports).
    int PixelWidth() const;
    int PixelHeight() const;
    /// Asks for a new size in screen units; values below 1 are refused with an error line.
    bool Resize(int width, int height);
    /// Full screen on the desktop's resolution, or back to the window; false with one line when the
    /// system refuses.
    bool SetFullscreen(bool fullscreen);
    bool IsFullscreen() const;
    /// The largest size of the given shape that fits inside `available` (the size itself when it fits).
    static void FitInside(int& width, int& height, int availableWidth, int availableHeight);

    // Events.
    /// Reads the operating system's events once per frame (a second call in the same frame does nothing):
    /// a close request asks the engine to quit, a resize updates the screen size, and every event is kept
    /// in FrameEvents() for input and the GUI.
    void PollEvents();
    /// The events read in this frame.
    const std::vector<SDL_Event>& FrameEvents() const { return _events; }
    bool CloseRequested() const { return _closeRequested; }

    // Presentation and pacing.
    void Present();
    bool VsyncActive() const { return _vsync; }
    /// Waits until the next frame is due (only when vsync is not pacing the swaps) and returns the real
    /// seconds since the previous call; give it to Engine::Step.
    float WaitForNextFrame();

private:
    Window() = default;
    void UpdateScreenSize();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    std::vector<SDL_Event> _events;
    int _polledFrame = -1;
    bool _closeRequested = false;
    bool _vsync = false;
    FramePacer _pacer;
    bool _fullscreenKey = true;
};

} // namespace Orvel

/*
 * Opens an SDL window with its OpenGL context, acts on system events and keeps Screen in step with
 * the drawable. Create works in a fixed order: video subsystem, context attributes, window,
 * context, version check, swap interval, pacing; it gives null if a required step fails.
 * PollEvents refills the list that FrameEvents hands out, Present swaps the buffers and
 * WaitForNextFrame paces the loop. Size changes pass through UpdateScreenSize, so Screen follows
 * pixels, not window units.
 */
#include "engine/window/Window.h"

#include "engine/core/Log.h"
#include "engine/platform/ProductIdentity.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Time.h"
#include "engine/window/Screen.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <epoxy/gl.h>
#include <string>

namespace Orvel
{
namespace
{
// clear() keeps the vector's capacity, so frames with up to 256 events need no allocation; a
// busier frame just grows it.
constexpr std::size_t kEventReserve = 256;

// SDL's video start-up can succeed with a driver that shows nothing, so the name decides; a null
// name counts as no display.
bool HasDisplay(const char* driver)
{
    const std::string name = driver ? driver : "";
    return !name.empty() && name != "dummy" && name != "offscreen" && name != "evdev";
}
} // namespace

std::shared_ptr<Window> Window::Create(const WindowSettings& settings)
{
    if (settings.width < 1 || settings.height < 1)
    {
        LogError("Window: size must be at least 1x1, got " + std::to_string(settings.width) + "x" +
                 std::to_string(settings.height));
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        LogError(std::string("Window: no display available (") + SDL_GetError() + "); run with --headless");
        return nullptr;
    }
    if (!HasDisplay(SDL_GetCurrentVideoDriver()))
    {
        LogError(std::string("Window: no display available (video driver '") + SDL_GetCurrentVideoDriver() +
                 "'); run with --headless");
        // No Window object exists yet to release the subsystem in its destructor, so this path
        // gives the reference back itself.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }

    // SDL reads these attributes while creating the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.resizable ? SDL_WINDOW_RESIZABLE : 0;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

    int width = settings.width;
    int height = settings.height;
    SDL_Rect usable{};
    // If the desktop bounds cannot be read, the requested size stays as it is.
    if (settings.fitToDesktop && SDL_GetDisplayUsableBounds(0, &usable) == 0)
        FitInside(width, height, usable.w, usable.h);

    // From here the object owns the video reference: each early return below drops the pointer,
    // and the destructor frees whatever was made so far.
    std::shared_ptr<Window> window(new Window());
    window->_fullscreenKey = settings.fullscreenKey;
    const std::string title =
        settings.title.empty() ? ProductIdentity::Current().windowTitle : settings.title;
    window->_window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window->_window)
    {
        LogError(std::string("Window: cannot open a window (") + SDL_GetError() + "); run with --headless");
        return nullptr;
    }
    window->_context = SDL_GL_CreateContext(window->_window);
    if (!window->_context)
    {
        LogError(std::string("Window: cannot create an OpenGL 3.3 core context (") + SDL_GetError() + ")");
        return nullptr;
    }
    // The version comes as major times ten plus minor, so 33 is 3.3 and 21 would be logged as 2.1.
    // The query needs the context that SDL has just made current.
    if (epoxy_gl_version() < 33)
    {
        LogError("Window: OpenGL 3.3 is needed, the driver offers " +
                 std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10));
        return nullptr;
    }
    // True only if vsync was asked for and the driver accepted it; a refusal falls back to the
    // frame rate cap below.
    window->_vsync = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!settings.vsync)
        SDL_GL_SetSwapInterval(0);
    // Rate 0 under vsync keeps the pacer from waiting on top of the swap.
    window->_pacer.SetRate(window->_vsync ? 0 : settings.frameRateCap);
    window->_events.reserve(kEventReserve);
    window->UpdateScreenSize();
    Log(std::string("Window: ") + std::to_string(window->PixelWidth()) + "x" +
        std::to_string(window->PixelHeight()) + " on " + SDL_GetCurrentVideoDriver() + ", " +
        reinterpret_cast<const char*>(glGetString(GL_RENDERER)) +
        (window->_vsync              ? std::string(", vsync")
         : settings.frameRateCap > 0 ? ", paced at " + std::to_string(settings.frameRateCap) + " fps"
                                     : std::string(", unpaced")));
    return window;
}

Window::~Window()
{
    // The context goes before the window it was made for; the null checks cover a Create that
    // stopped halfway.
    if (_context)
        SDL_GL_DeleteContext(_context);
    if (_window)
        SDL_DestroyWindow(_window);
    // Each window object holds one reference on the video subsystem, taken in Create.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    Screen::Reset();
}

void Window::MakeCurrent()
{
    if (_window && _context)
        SDL_GL_MakeCurrent(_window, _context);
}

int Window::Width() const
{
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return w;
}

int Window::Height() const
{
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return h;
}

int Window::PixelWidth() const
{
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return w;
}

int Window::PixelHeight() const
{
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return h;
}

bool Window::Resize(int width, int height)
{
    if (width < 1 || height < 1)
    {
        LogError("Window: size must be at least 1x1, got " + std::to_string(width) + "x" +
                 std::to_string(height));
        return false;
    }
    SDL_SetWindowSize(_window, width, height);
    // Reads the drawable back rather than trusting the request, as the system may grant another
    // size or apply it later, when the size event updates Screen again.
    UpdateScreenSize();
    return true;
}

void Window::FitInside(int& width, int& height, int availableWidth, int availableHeight)
{
    if (width < 1 || height < 1 || availableWidth < 1 || availableHeight < 1)
        return;
    if (width <= availableWidth && height <= availableHeight)
        return;
    // The tighter side sets the scale for both: 540x960 in 1920x900 gives min(3.56, 0.9375), so
    // 506x900 after truncation. The floor of 1 keeps very thin shapes valid.
    const double scale =
        std::min(static_cast<double>(availableWidth) / width, static_cast<double>(availableHeight) / height);
    width = std::max(1, static_cast<int>(width * scale));
    height = std::max(1, static_cast<int>(height * scale));
}

bool Window::SetFullscreen(bool fullscreen)
{
    if (!_window)
        return false;
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    {
        LogWarning(std::string("Window: cannot ") + (fullscreen ? "go full screen" : "leave full screen") +
                   " (" + SDL_GetError() + ")");
        return false;
    }
    UpdateScreenSize();
    return true;
}

bool Window::IsFullscreen() const
{
    return _window && (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::UpdateScreenSize()
{
    const int w = PixelWidth();
    const int h = PixelHeight();
    // An empty drawable keeps the last good size and avoids an error line from SetSize.
    if (w > 0 && h > 0)
        Screen::SetSize(w, h);
}

void Window::PollEvents()
{
    const int frame = Time::frameCount();
    // Several systems may poll in one frame; without this check a later call would clear events
    // the others have not read. Starting at -1 lets frame 0 through.
    if (frame == _polledFrame)
        return;
    _polledFrame = frame;
    _events.clear();
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
             event.window.windowID == SDL_GetWindowID(_window)))
        {
            _closeRequested = true;
            // Without a running engine only the flag records the request.
            if (Engine* engine = Engine::Instance())
                engine->Quit();
        }
        else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        {
            UpdateScreenSize();
        }
        else if (_fullscreenKey && event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 &&
                 event.key.repeat == 0)
        {
            // Key repeats are skipped above, or holding F11 would keep flipping the mode.
            SetFullscreen(!IsFullscreen());
        }
        // Events handled above are kept too, so readers of the list also see the F11 press and the
        // resize.
        _events.push_back(event);
    }
}

void Window::Present()
{
    if (_window)
        SDL_GL_SwapWindow(_window);
}

float Window::WaitForNextFrame()
{
    return _pacer.Wait();
}

} // namespace Orvel

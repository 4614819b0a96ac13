/*
 * Ties the window, the OpenGL renderer and the screen size together over a frame. OnFrameBegin
 * polls events and updates the screen size, OnRender draws the scene and then raises the overlay
 * event, and OnFrameEnd saves a requested screenshot before it presents. _drewFrame carries the
 * outcome of OnRender to the reading of pixels.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Log.h"
#include "engine/render/Environment.h"
#include "engine/render/Screenshot.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/window/Screen.h"
#include "engine/window/Window.h"

namespace Orvel
{
namespace
{
RenderSystem* g_current = nullptr;
} // namespace

RenderSystem::RenderSystem(const RenderSettings& settings) : _settings(settings) {}

RenderSystem::RenderSystem(std::shared_ptr<Window> window) : _window(std::move(window))
{
    if (!_window)
        return;
    _window->MakeCurrent();
    auto gl = std::make_unique<GlRenderer>();
    std::string err;
    if (!gl->Initialise(err))
    {
        LogError("RenderSystem: cannot set up drawing (" + err + "); nothing will be drawn");
        return;
    }
    // Set only after Initialise has succeeded, so the other methods take a non-null _gl to mean
    // that drawing works.
    _gl = std::move(gl);
    _pixels.reserve(static_cast<std::size_t>(_window->PixelWidth()) *
                    static_cast<std::size_t>(_window->PixelHeight()) * 4);
}

RenderSystem::~RenderSystem()
{
    // Destroying _gl deletes OpenGL objects, which needs their context to be current.
    if (_window)
        _window->MakeCurrent();
    _gl.reset();
    if (g_current == this)
        g_current = nullptr;
    Screen::Reset();
}

RenderSystem* RenderSystem::Current()
{
    return g_current;
}

void RenderSystem::OnAttach(Engine&)
{
    g_current = this;
    Environment::Reset();
    if (_window)
        Screen::SetSize(_window->PixelWidth(), _window->PixelHeight());
    else if (!Screen::SetSize(_settings.virtualWidth, _settings.virtualHeight))
        Screen::Reset();
}

void RenderSystem::OnFrameBegin()
{
    if (!_window)
        return;
    // Reading the events here keeps the window alive even when input comes from a script.
    _window->PollEvents();
    // A window may report 0 pixels, for example while minimised; the screen is kept at 1x1 or
    // more.
    Screen::SetSize(std::max(1, _window->PixelWidth()), std::max(1, _window->PixelHeight()));
}

void RenderSystem::OnRender()
{
    _drewFrame = false;
    if (!_gl)
        return;
    _window->MakeCurrent();
    _gl->RenderFrame(Screen::Width(), Screen::Height(), _stats);
    _overlay.Raise();
    _drewFrame = true;
}

void RenderSystem::OnFrameEnd()
{
    if (!_window)
        return;
    // The frame is read before Present because the pixels come from the back buffer. A request
    // waits through frames that drew nothing, but is dropped after one attempt, even a failed one.
    if (!_screenshotPath.empty() && _drewFrame)
    {
        int w = 0, h = 0;
        if (ReadPixels(_pixels, w, h))
        {
            if (Screenshot::WritePng(_screenshotPath, w, h, _pixels))
                Log("RenderSystem: screenshot saved to '" + _screenshotPath + "'");
        }
        else
            LogError("RenderSystem: cannot read the frame for '" + _screenshotPath + "'");
        _screenshotPath.clear();
    }
    _window->Present();
}

bool RenderSystem::RequestScreenshot(const std::string& path)
{
    if (!_gl)
    {
        LogError("RenderSystem: cannot take a screenshot without a window ('" + path + "')");
        return false;
    }
    if (path.empty())
    {
        LogError("RenderSystem: a screenshot needs a file name");
        return false;
    }
    // One path is held at a time, so a second request before the frame ends replaces the first.
    _screenshotPath = path;
    return true;
}

bool RenderSystem::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const
{
    if (!_gl || !_drewFrame)
        return false;
    width = Screen::Width();
    height = Screen::Height();
    return _gl->ReadPixels(width, height, rgba);
}

} // namespace Orvel

#pragma once
// The engine system that draws the scene. With a window it draws every enabled camera into it after
// the GUI pass, lets overlays (the GUI) draw on top, takes requested screenshots and presents the
// frame. Headless it draws nothing but keeps a virtual screen (540x960 by default) so cameras convert
// points exactly as they would in a window of that size. Particles, trails and animations advance in
// their components' own frame steps either way.

#include "engine/core/Event.h"
#include "engine/render/RenderStats.h"
#include "engine/runtime/EngineSystem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Orvel
{
class Window;
class GlRenderer;

struct RenderSettings
{
    /// The virtual screen of a headless run.
    int virtualWidth = 540;
    int virtualHeight = 960;
};

class RenderSystem : public EngineSystem
{
public:
    /// Headless: draws nothing; the screen is a virtual one of the settings' size.
    explicit RenderSystem(const RenderSettings& settings = {});
    /// Draws into the window (its OpenGL context is made current). When the shaders cannot be built it
    /// logs one error line and draws nothing.
    explicit RenderSystem(std::shared_ptr<Window> window);
    ~RenderSystem() override;

    const char* SystemName() const override { return "Render"; }
    /// The live render system, or null.
    static RenderSystem* Current();

    bool Headless() const { return !_window; }
    Window* GetWindow() const { return _window.get(); }
    /// What the last frame drew (all zero headless).
    const RenderStats& Stats() const { return _stats; }
    int DrawCalls() const { return _stats.drawCalls; }

    /// Saves the next frame (scene and overlays) to a PNG file when it is complete; false with an error
    /// line when there is no window to read.
    bool RequestScreenshot(const std::string& path);
    /// Reads the frame drawn so far (RGBA, bottom row first); false headless or before a frame.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;

    /// Raised after the scene is drawn and before the frame is presented; overlays draw here.
    Event<>& OnOverlay() { return _overlay; }

    void OnAttach(Engine& engine) override;
    void OnFrameBegin() override;
    void OnRender() override;
    void OnFrameEnd() override;

private:
    RenderSettings _settings;
    std::shared_ptr<Window> _window;
    std::unique_ptr<GlRenderer> _gl;
    RenderStats _stats;
    std::string _screenshotPath;
    std::vector<std::uint8_t> _pixels;
    Event<> _overlay;
    bool _drewFrame = false;
};

} // namespace Orvel

#pragma once
// The engine system that turns the UI into drawing each frame: it walks every root canvas in draw
// order, lays it out, and writes the visible graphics' quads into a draw list that is reused from frame
// to frame. With a window it draws the list through OpenGL over the scene (in the render system's
// overlay step, before the immediate-mode GUI, so debug tools stay on top); headless it builds the same
// list and draws nothing, unless a draw back-end is set.

#include "engine/runtime/EngineSystem.h"
#include "engine/ui/UIDrawList.h"

#include <cstdint>
#include <memory>

namespace Orvel
{
class UIDrawBackend;
class RenderSystem;
class Window;

class UIRenderSystem : public EngineSystem
{
public:
    /// With a window, draws into it (through the render system that draws that window); with null, builds
    /// the draw list only.
    explicit UIRenderSystem(std::shared_ptr<Window> window = nullptr);
    ~UIRenderSystem() override;
    UIRenderSystem(const UIRenderSystem&) = delete;
    UIRenderSystem& operator=(const UIRenderSystem&) = delete;

    const char* SystemName() const override { return "UIRender"; }
    /// The live UI render system, or null.
    static UIRenderSystem* Current();

    /// Takes a back-end that draws the list each frame in place of the window's (null: none).
    void SetBackend(std::unique_ptr<UIDrawBackend> backend);
    UIDrawBackend* Backend() const { return _backend.get(); }

    /// Rebuilds the draw list from the canvases now (each frame does this in its render step).
    void BuildDrawList();
    const UIDrawList& DrawList() const { return _list; }

    void OnAttach(Engine& engine) override;
    void OnFrameBegin() override;
    void OnRender() override;

private:
    void ConnectToRenderer();
    void BuildOnce();
    void Draw();

    std::shared_ptr<Window> _window;
    UIDrawList _list;
    std::unique_ptr<UIDrawBackend> _backend;
    RenderSystem* _renderSystem = nullptr;
    std::uint64_t _overlayId = 0;
    int _builtFrame = -1;
    bool _connectTried = false;
};

} // namespace Orvel

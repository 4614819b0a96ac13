#pragma once
// The engine system that turns the UI into drawing each frame: in the render step it walks every root
// canvas in draw order, lays it out, and writes the visible graphics' quads into a draw list that is
// reused from frame to frame; a draw back-end (the renderer's 2D pass), when one is set, draws the list.
// Headless runs build the same list and draw nothing.

#include "engine/runtime/EngineSystem.h"
#include "engine/ui/UIDrawList.h"

#include <memory>

namespace Orvel
{
class UIDrawBackend;

class UIRenderSystem : public EngineSystem
{
public:
    UIRenderSystem();
    ~UIRenderSystem() override;

    const char* SystemName() const override { return "UIRender"; }
    /// The live UI render system, or null.
    static UIRenderSystem* Current();

    /// Takes the back-end that draws the list (null: build only).
    void SetBackend(std::unique_ptr<UIDrawBackend> backend);
    UIDrawBackend* Backend() const { return _backend.get(); }

    /// Rebuilds the draw list from the canvases now (the render step does this every frame).
    void BuildDrawList();
    const UIDrawList& DrawList() const { return _list; }

    void OnRender() override;

private:
    UIDrawList _list;
    std::unique_ptr<UIDrawBackend> _backend;
};

} // namespace Orvel

/*
 * Builds the frame's list of UI quads and hands it to a drawing backend. Once connected to the
 * renderer of its own window, the system draws from that renderer's overlay callback; otherwise
 * OnRender draws, if a backend has been set. Both paths go through BuildOnce, so the list is built
 * for the first that arrives in a frame and reused by the other. The latest system constructed or
 * attached is the current one.
 */
#include "engine/ui/UIRenderSystem.h"

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIDrawBackend.h"
#include "engine/ui/UIQuadWriter.h"
#include "engine/ui/UITextureStore.h"
#include "engine/ui/UIWalker.h"
#include "engine/ui/gl/GlUIDrawBackend.h"
#include "engine/window/Screen.h"
#include "engine/window/Window.h"

namespace Orvel
{
namespace
{
UIRenderSystem* g_currentRenderSystem = nullptr;
} // namespace

UIRenderSystem::UIRenderSystem(std::shared_ptr<Window> window) : _window(std::move(window))
{
    g_currentRenderSystem = this;
}

UIRenderSystem::~UIRenderSystem()
{
    // The stored renderer is compared with the current one before it is used, as it may already be
    // gone. Removing the callback matters because it captures this.
    if (_overlayId && RenderSystem::Current() == _renderSystem && _renderSystem)
        _renderSystem->OnOverlay().Remove(_overlayId);
    // The window's context is made current before the backend goes, so that its clean-up runs in
    // that context.
    if (_window)
        _window->MakeCurrent();
    _backend.reset();
    // Another system may have become current since, and its registration must stay.
    if (g_currentRenderSystem == this)
        g_currentRenderSystem = nullptr;
}

UIRenderSystem* UIRenderSystem::Current()
{
    return g_currentRenderSystem;
}

void UIRenderSystem::SetBackend(std::unique_ptr<UIDrawBackend> backend)
{
    _backend = std::move(backend);
}

void UIRenderSystem::OnAttach(Engine&)
{
    g_currentRenderSystem = this;
    ConnectToRenderer();
}

void UIRenderSystem::OnFrameBegin()
{
    // Tries again each frame until connected, since the renderer may not exist yet when this
    // system is attached.
    if (!_overlayId)
        ConnectToRenderer();
}

void UIRenderSystem::ConnectToRenderer()
{
    RenderSystem* renderer = RenderSystem::Current();
    if (!_window || _overlayId || !renderer || renderer->GetWindow() != _window.get())
        return;
    // A backend given through SetBackend is used as it is, and no GL one is created.
    if (!_backend)
    {
        if (_connectTried)
            return;
        // Set before the attempt, so a failed set-up is logged once and not repeated every frame.
        _connectTried = true;
        _window->MakeCurrent();
        auto gl = std::make_unique<GlUIDrawBackend>();
        std::string err;
        if (!gl->Initialise(err))
        {
            LogError("UIRenderSystem: cannot set up UI drawing (" + err + "); the UI is not drawn");
            return;
        }
        _backend = std::move(gl);
    }
    _renderSystem = renderer;
    _overlayId = renderer->OnOverlay().Add([this] { Draw(); });
}

void UIRenderSystem::BuildDrawList()
{
    _builtFrame = Time::frameCount();
    _list.Clear();
    // Canvases are taken back to front and their quads appended in that order, so later ones are
    // drawn over earlier ones.
    for (Canvas* canvas : Canvas::RootsInDrawOrder())
    {
        const UIProjection projection = UIProjection::ForCanvas(canvas);
        const float pixelsPerUnit = canvas->ScaleFactor();
        int depth = 0;
        UIWalker::Walk(*canvas, projection,
                       [&](UIRect& rect, const UINodeState& state)
                       {
                           Graphic* graphic = rect.parts().graphic;
                           if (!graphic)
                               return;
                           // Numbered before the tests below, so hidden graphics count too and the
                           // depths agree with those UIRaycaster assigns.
                           graphic->SetDepth(depth++);
                           const UIBounds& r = rect.CachedRect();
                           if (!graphic->Enabled() || state.alpha <= 0.0f || r.width < 0.0f ||
                               r.height < 0.0f)
                               return;
                           glm::vec4 colour = graphic->Color() * graphic->Tint();
                           // The group alpha scales only the alpha channel; a result of zero or
                           // less ends the work before any quads are built.
                           colour.a *= state.alpha;
                           if (colour.a <= 0.0f)
                               return;
                           const glm::mat4& m = rect.transform().LocalToWorld();
                           UIBounds local;
                           // Skips a whole graphic that lies outside its clip. The test uses the
                           // bounds the graphic reports for its drawing, and when it reports none
                           // the quads are left to UIQuadWriter's own clip test.
                           if (state.clipped && graphic->LocalDrawBounds(r, local))
                           {
                               const glm::vec3 corners[4] = {
                                   glm::vec3(m * glm::vec4(local.xMin(), local.yMin(), 0, 1)),
                                   glm::vec3(m * glm::vec4(local.xMin(), local.yMax(), 0, 1)),
                                   glm::vec3(m * glm::vec4(local.xMax(), local.yMax(), 0, 1)),
                                   glm::vec3(m * glm::vec4(local.xMax(), local.yMin(), 0, 1)),
                               };
                               const UIBounds screen = projection.ScreenBounds(corners);
                               // The comparisons are strict, so a graphic that only touches the
                               // clip's edge is still built.
                               if (screen.xMax() < state.clip.xMin() || screen.xMin() > state.clip.xMax() ||
                                   screen.yMax() < state.clip.yMin() || screen.yMin() > state.clip.yMax())
                                   return;
                           }
                           UIQuadWriter writer(_list, projection, m, colour, state, pixelsPerUnit);
                           graphic->BuildQuads(writer);
                       });
    }
}

void UIRenderSystem::BuildOnce()
{
    if (_builtFrame != Time::frameCount())
        BuildDrawList();
}

void UIRenderSystem::Draw()
{
    BuildOnce();
    if (_backend)
        _backend->DrawUI(_list, UITextureStore::Instance(), {Screen::Width(), Screen::Height()});
}

void UIRenderSystem::OnRender()
{
    // The list is built even without a backend, which also keeps the graphics' depths up to date.
    BuildOnce();
    // With a window the list is drawn in the render system's overlay step.
    if (_backend && !_overlayId)
        _backend->DrawUI(_list, UITextureStore::Instance(), {Screen::Width(), Screen::Height()});
}

} // namespace Orvel

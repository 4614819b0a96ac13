#include "engine/ui/UIRenderSystem.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/UIDrawBackend.h"
#include "engine/ui/UIQuadWriter.h"
#include "engine/ui/UITextureStore.h"
#include "engine/ui/UIWalker.h"
#include "engine/window/Screen.h"

namespace Orvel
{
namespace
{
UIRenderSystem* g_current = nullptr;
} // namespace

UIRenderSystem::UIRenderSystem() { g_current = this; }

UIRenderSystem::~UIRenderSystem()
{
    if (g_current == this)
        g_current = nullptr;
}

UIRenderSystem* UIRenderSystem::Current() { return g_current; }

void UIRenderSystem::SetBackend(std::unique_ptr<UIDrawBackend> backend) { _backend = std::move(backend); }

void UIRenderSystem::BuildDrawList()
{
    _list.Clear();
    for (Canvas* canvas : Canvas::RootsInDrawOrder())
    {
        const UIProjection projection = UIProjection::ForCanvas(canvas);
        int depth = 0;
        UIWalker::Walk(*canvas, projection, [&](UIRect& rect, const UINodeState& state) {
            Graphic* graphic = rect.parts().graphic;
            if (!graphic)
                return;
            graphic->SetDepth(depth++);
            const UIBounds& r = rect.CachedRect();
            if (!graphic->Enabled() || state.alpha <= 0.0f || r.width < 0.0f || r.height < 0.0f)
                return;
            glm::vec4 colour = graphic->Color() * graphic->Tint();
            colour.a *= state.alpha;
            if (colour.a <= 0.0f)
                return;
            UIQuadWriter writer(_list, projection, rect.transform().LocalToWorld(), colour, state);
            graphic->BuildQuads(writer);
        });
    }
}

void UIRenderSystem::OnRender()
{
    BuildDrawList();
    if (_backend)
        _backend->DrawUI(_list, UITextureStore::Instance(), {Screen::Width(), Screen::Height()});
}

} // namespace Orvel

/*
 * Holds process-wide lists of plain pointers to renderers, cameras and lights. The lists do not
 * own the components, so a component has to be removed before it is destroyed. A renderer
 * remembers its slot in the list of its kind, which lets it be removed without a search; cameras
 * and lights are found by pointer instead.
 */
#include "engine/render/RenderRegistry.h"

#include <algorithm>

namespace Orvel
{
namespace
{
struct Lists
{
    std::vector<Renderer*> renderers[Renderer::kKindCount];
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
};

Lists& L()
{
    static Lists lists;
    return lists;
}

template <typename T> void AddOnce(std::vector<T*>& list, T* item)
{
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

template <typename T> void RemoveKeepingOrder(std::vector<T*>& list, T* item)
{
    const auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end())
        list.erase(it);
}
} // namespace

const std::vector<Renderer*>& RenderRegistry::Renderers(Renderer::Kind kind)
{
    return L().renderers[static_cast<int>(kind)];
}

const std::vector<Camera*>& RenderRegistry::Cameras()
{
    return L().cameras;
}
const std::vector<Light*>& RenderRegistry::Lights()
{
    return L().lights;
}

void RenderRegistry::Add(Renderer& renderer)
{
    // A slot of 0 or more means the renderer is already listed, so a second Add does nothing.
    if (renderer._registrySlot >= 0)
        return;
    auto& list = L().renderers[static_cast<int>(renderer._kind)];
    renderer._registrySlot = static_cast<int>(list.size());
    list.push_back(&renderer);
}

void RenderRegistry::Remove(Renderer& renderer)
{
    if (renderer._registrySlot < 0)
        return;
    auto& list = L().renderers[static_cast<int>(renderer._kind)];
    const auto slot = static_cast<std::size_t>(renderer._registrySlot);
    // The last entry fills the gap and learns its new slot: with slots 0 to 2 in use and 0
    // removed, the renderer from slot 2 moves to 0. If the removed renderer is itself the last,
    // its slot is rewritten here, so the reset to -1 has to come afterwards.
    Renderer* last = list.back();
    list[slot] = last;
    last->_registrySlot = static_cast<int>(slot);
    list.pop_back();
    renderer._registrySlot = -1;
}

void RenderRegistry::Add(Camera& camera)
{
    AddOnce(L().cameras, &camera);
}
void RenderRegistry::Remove(Camera& camera)
{
    RemoveKeepingOrder(L().cameras, &camera);
}
void RenderRegistry::Add(Light& light)
{
    AddOnce(L().lights, &light);
}
void RenderRegistry::Remove(Light& light)
{
    RemoveKeepingOrder(L().lights, &light);
}

} // namespace Orvel

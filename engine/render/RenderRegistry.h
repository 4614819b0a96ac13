#pragma once
// The lists the render system walks each frame: renderers by kind, cameras and lights, each holding
// the components that are enabled on active objects. Components add and remove themselves as they are
// enabled and disabled, so drawing never walks the scene. Renderer removal swaps with the last entry;
// cameras and lights keep the order in which they were enabled.

#include "engine/render/Renderer.h"

#include <vector>

namespace Orvel
{
class Camera;
class Light;

class RenderRegistry
{
public:
    static const std::vector<Renderer*>& Renderers(Renderer::Kind kind);
    /// Enabled cameras, in the order they were enabled.
    static const std::vector<Camera*>& Cameras();
    static const std::vector<Light*>& Lights();

    static void Add(Renderer& renderer);
    static void Remove(Renderer& renderer);
    static void Add(Camera& camera);
    static void Remove(Camera& camera);
    static void Add(Light& light);
    static void Remove(Light& light);
};

} // namespace Orvel

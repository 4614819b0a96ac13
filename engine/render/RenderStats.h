#pragma once
// What the render system did in its last frame.

namespace Orvel
{

struct RenderStats
{
    /// OpenGL draw calls (instanced mesh batches, the flat pass, immediate lines), all cameras together.
    int drawCalls = 0;
    /// Mesh renderers drawn, and those skipped as outside a camera's view or layers.
    int meshesDrawn = 0;
    int meshesCulled = 0;
    /// Triangles sent, meshes and flat geometry together.
    long long triangles = 0;
    int cameras = 0;
    /// Particles drawn (the quality level may draw fewer than are alive).
    int particles = 0;
};

} // namespace Orvel

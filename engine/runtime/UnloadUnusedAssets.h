#pragma once
// Frees the assets that only their caches still hold: audio clips, OBJ meshes and object templates.
// Whatever a scene, a pool or a playing voice holds stays; a later load of a freed asset reads it again.
// UI textures and the material library live for the whole run and are not touched. Main thread only.

#include <cstddef>

namespace Orvel
{

struct UnloadedAssets
{
    std::size_t clips = 0;
    std::size_t meshes = 0;
    std::size_t templates = 0;

    std::size_t Total() const { return clips + meshes + templates; }
};

/// Frees the unused assets and logs one line of what went.
UnloadedAssets UnloadUnusedAssets();

} // namespace Orvel

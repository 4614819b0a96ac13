/*
 * Asks the template, mesh and clip caches in turn to release what is unused, then logs the
 * gathered counts and returns them.
 */
#include "engine/runtime/UnloadUnusedAssets.h"

#include "engine/assets/Template.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/render/Meshes.h"

#include <string>

namespace Orvel
{

UnloadedAssets UnloadUnusedAssets()
{
    UnloadedAssets unloaded;
    unloaded.templates = TemplateAsset::ReleaseUnused();
    unloaded.meshes = Meshes::ReleaseUnused();
    // With no current audio system the clip count stays 0, and the total covers templates and
    // meshes alone.
    if (AudioSystem* audio = AudioSystem::Current())
        unloaded.clips = audio->ReleaseUnusedClips();
    Log("[Assets] Unloaded " + std::to_string(unloaded.Total()) + " unused assets (clips " +
        std::to_string(unloaded.clips) + ", meshes " + std::to_string(unloaded.meshes) + ", templates " +
        std::to_string(unloaded.templates) + ")");
    return unloaded;
}

} // namespace Orvel

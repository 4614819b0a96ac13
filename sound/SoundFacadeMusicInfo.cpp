/*
 * Picks the clip for one play of a music group, and reads and writes the group as JSON. Held clips
 * win over resource paths; a chosen path is checked, then loaded through the running audio system.
 * A refused path, a missing audio system or a failed load is logged and gives no clip, which the
 * caller must handle.
 */
#include "sound/SoundFacadeMusicInfo.h"

#include "sound/RecordCodec.h"
#include "sound/SoundRandom.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

#include <filesystem>

namespace KorvaEngine
{
namespace
{
/// A relative path that stays inside the folder it is relative to.
bool StaysInsideResources(const std::string& path)
{
    // The root tests go beyond is_absolute because on Windows "C:a.wav" and "/a.wav" are not
    // absolute and still leave the folder. Parts are compared whole: "a..b/c.wav" passes, while
    // "a/../b.wav" is refused even though it would end up inside.
    const std::filesystem::path p(path);
    if (path.empty() || p.is_absolute() || p.has_root_name() || p.has_root_directory())
        return false;
    for (const auto& part : p)
        if (part == "..")
            return false;
    return true;
}
} // namespace

Orvel::AudioClipPtr SoundFacadeMusicInfo::GetClip() const
{
    if (!audioClips.empty())
        return audioClips[static_cast<std::size_t>(SoundRandom::Index(static_cast<int>(audioClips.size())))];
    // Together with the test above, this keeps Index from being asked to choose among zero
    // entries.
    if (resourceLoadedAudioClips.empty())
        return nullptr;
    const std::string& path = resourceLoadedAudioClips[static_cast<std::size_t>(
        SoundRandom::Index(static_cast<int>(resourceLoadedAudioClips.size())))];
    if (!StaysInsideResources(path))
    {
        Orvel::LogError(std::string(LOG_TAG) + "Music group '" + musicGroupName + "': the resource path '" +
                        path + "' leaves the resources folder; nothing is loaded");
        return nullptr;
    }
    Orvel::AudioSystem* system = Orvel::AudioSystem::Require();
    if (system == nullptr)
    {
        Orvel::LogError(std::string(LOG_TAG) + "No engine runs to load '" + path + "'");
        return nullptr;
    }
    // The quiet load returns its reason in err, so the line logged here can name the group.
    std::string err;
    Orvel::AudioClipPtr clip = system->LoadClipQuiet(RESOURCES_FOLDER + path, err);
    if (!clip)
        Orvel::LogError(std::string(LOG_TAG) + "Music group '" + musicGroupName + "': " + err);
    return clip;
}
} // namespace KorvaEngine

namespace
{
using KorvaEngine::RecordCodec::Field;
using MusicRecord = KorvaEngine::SoundFacadeMusicInfo;

// Reading and writing share this list, so a field added here takes part in both.
template <typename F> auto MusicFields(F&& f)
{
    return f(Field("musicGroupName", &MusicRecord::musicGroupName),
             Field("audioClips", &MusicRecord::audioClips),
             Field("resourceLoadedAudioClips", &MusicRecord::resourceLoadedAudioClips),
             Field("volume", &MusicRecord::volume), Field("pan", &MusicRecord::pan));
}
} // namespace

bool Orvel::FieldCodec<MusicRecord>::Decode(const nlohmann::json& v, MusicRecord& out, LoadContext& context,
                                            std::string& err)
{
    return MusicFields(
        [&](auto... fields)
        { return KorvaEngine::RecordCodec::Decode(v, out, context, err, "a music group", fields...); });
}

nlohmann::json Orvel::FieldCodec<MusicRecord>::Encode(const MusicRecord& v)
{
    return MusicFields([&](auto... fields) { return KorvaEngine::RecordCodec::Encode(v, fields...); });
}

#pragma once
// One music group of the sound facade: its name, the clips it holds or the resource paths of clips
// loaded when it plays, and the volume and pan given to the track that plays it. Written in scene files
// as {"musicGroupName": "Game", "audioClips": ["sounds/music.wav"], "volume": 0.6}.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFieldCodecs.h"
#include "engine/reflect/FieldCodec.h"

#include <string>
#include <vector>

namespace KorvaEngine
{
struct SoundFacadeMusicInfo
{
    static constexpr const char* LOG_TAG = "[SoundFacadeMusicInfo] ";
    /// Folder of the assets folder that resource paths are relative to.
    static constexpr const char* RESOURCES_FOLDER = "resources/";

    std::string musicGroupName;
    std::vector<Orvel::AudioClipPtr> audioClips;
    std::vector<std::string> resourceLoadedAudioClips;
    float volume = 1.0f;
    float pan = 0.0f;

    /// One of the clips at random; else one of the resource paths at random, loaded from the resources
    /// folder; else none. A path that is absolute, holds "..", or is not an audio clip gives none with
    /// an error line.
    Orvel::AudioClipPtr GetClip() const;
};
} // namespace KorvaEngine

template <> struct Orvel::FieldCodec<KorvaEngine::SoundFacadeMusicInfo>
{
    static std::string Name() { return "SoundFacadeMusicInfo"; }
    static bool Decode(const nlohmann::json& v, KorvaEngine::SoundFacadeMusicInfo& out, LoadContext& context,
                       std::string& err);
    static nlohmann::json Encode(const KorvaEngine::SoundFacadeMusicInfo& v);
};

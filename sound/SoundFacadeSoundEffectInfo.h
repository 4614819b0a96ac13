#pragma once
// One effect group of the sound facade: its name, its clips, the channel's mixer group its voices play
// through, the priority its voices keep when voices run out, and the settings each voice starts with.
// Written in scene files as {"soundGroupName": "Pickup", "audioClips": ["sounds/pickup.wav"],
// "mixer": "mixers/sound.json/Gameplay", "poolPriority": 2}.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFieldCodecs.h"
#include "engine/audio/AudioRolloff.h"
#include "engine/reflect/FieldCodec.h"

#include <string>
#include <vector>

namespace Orvel
{
class AudioMixerGroup;
class AudioSource;
} // namespace Orvel

namespace KorvaEngine
{
struct SoundFacadeSoundEffectInfo
{
    std::string soundGroupName;
    std::vector<Orvel::AudioClipPtr> audioClips;
    Orvel::AudioMixerGroup* mixer = nullptr;
    int poolPriority = 0;
    float volume = 1.0f;
    float pitch = 1.0f;
    float pan = 0.0f;
    float space = 0.0f;
    float reverbZoneMix = 1.0f;
    float dopplerLevel = 0.0f;
    Orvel::AudioRolloffMode rolloffMode = Orvel::AudioRolloffMode::Logarithmic;
    float minDistance = 1.0f;
    float spread = 0.0f;
    float maxDistance = 500.0f;

    /// One of the clips chosen at random, or none when there are none.
    Orvel::AudioClipPtr GetClip() const;
    /// Gives the source the group's volume, pan, spatial blend, doppler level, spread, reverb-zone mix,
    /// roll-off and distances, and pitch.
    void ApplyTo(Orvel::AudioSource& source) const;
};
} // namespace KorvaEngine

template <> struct Orvel::FieldCodec<KorvaEngine::SoundFacadeSoundEffectInfo>
{
    static std::string Name() { return "SoundFacadeSoundEffectInfo"; }
    static bool Decode(const nlohmann::json& v, KorvaEngine::SoundFacadeSoundEffectInfo& out,
                       LoadContext& context, std::string& err);
    static nlohmann::json Encode(const KorvaEngine::SoundFacadeSoundEffectInfo& v);
};

#pragma once
// One effect channel of the sound facade: a mixer group, the exposed mixer parameter that sets its level
// in decibels, and a mute flag that the facade applies to the channel's voices. Written in scene files as
// {"mixer": "mixers/sound.json/Effects", "mixerVolumeControlParameterName": "EffectsVolume"}.

#include "engine/audio/AudioFieldCodecs.h"
#include "engine/reflect/FieldCodec.h"

#include <string>

namespace Orvel
{
class AudioMixerGroup;
}

namespace KorvaEngine
{
struct SoundFacadeChannel
{
    static constexpr const char* LOG_TAG = "[SoundFacadeChannel] ";

    Orvel::AudioMixerGroup* mixer = nullptr;
    std::string mixerVolumeControlParameterName;
    bool _muted = false;

    bool _pMuted() const { return _muted; }
    void _pMuted(bool muted) { _muted = muted; }
    /// The channel's name: its mixer group's name (empty without a group).
    std::string _pName() const;

    /// The parameter's current level; 0 when there is no group or the mixer has no such parameter.
    float GetVolumeDb() const;
    /// Sets the parameter; an error line when there is no group or no such parameter.
    void SetVolumeDb(float db);
    /// Sets the level linearly in decibels: val 0..1 (clamped) maps onto -80..0 dB (0.5 gives -40).
    void SetVolumeScalar(float val);
};
} // namespace KorvaEngine

template <> struct Orvel::FieldCodec<KorvaEngine::SoundFacadeChannel>
{
    static std::string Name() { return "SoundFacadeChannel"; }
    static bool Decode(const nlohmann::json& v, KorvaEngine::SoundFacadeChannel& out, LoadContext& context,
                       std::string& err);
    static nlohmann::json Encode(const KorvaEngine::SoundFacadeChannel& v);
};

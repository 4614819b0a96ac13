#pragma once
// Scene-file values for audio fields: a clip is its asset path ("sounds/pickup.wav"), a mixer group is
// "Mixer/Group" or "mixers/main.json/Group" (see AudioSystem::ResolveGroup), and a roll-off mode is its
// member name. Both load through the running engine's audio system.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioRolloff.h"
#include "engine/reflect/FieldCodec.h"

#include <array>
#include <utility>

namespace Orvel
{
class AudioMixerGroup;

template <> struct FieldCodec<AudioClipPtr>
{
    static std::string Name() { return "audioclip"; }
    static bool Decode(const nlohmann::json& v, AudioClipPtr& out, LoadContext& context, std::string& err);
    static nlohmann::json Encode(const AudioClipPtr& v);
};

template <> struct FieldCodec<AudioMixerGroup*>
{
    static std::string Name() { return "mixergroup"; }
    static bool Decode(const nlohmann::json& v, AudioMixerGroup*& out, LoadContext& context,
                       std::string& err);
    static nlohmann::json Encode(AudioMixerGroup* v);
};

template <> struct EnumNames<AudioRolloffMode>
{
    static constexpr bool kDefined = true;
    static std::array<std::pair<AudioRolloffMode, const char*>, 3> Names()
    {
        return {{{AudioRolloffMode::Logarithmic, "Logarithmic"},
                 {AudioRolloffMode::Linear, "Linear"},
                 {AudioRolloffMode::Custom, "Custom"}}};
    }
};
} // namespace Orvel

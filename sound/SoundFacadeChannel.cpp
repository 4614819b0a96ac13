/*
 * Reads and sets the level of one effect channel through a named parameter of its mixer group's
 * mixer, and stores the channel as JSON. Scalar levels are turned into decibels and then take the
 * same path as decibel ones. Without a group, reads fall back to defaults and a write changes
 * nothing but logs an error.
 */
#include "sound/SoundFacadeChannel.h"

#include "sound/RecordCodec.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace KorvaEngine
{
namespace
{
constexpr float CHANNEL_MIN_DB = -80.0f;
constexpr float CHANNEL_MAX_DB = 0.0f;
} // namespace

std::string SoundFacadeChannel::_pName() const
{
    return mixer ? mixer->Name() : std::string();
}

float SoundFacadeChannel::GetVolumeDb() const
{
    float db = 0.0f;
    if (mixer && mixer->Mixer().HasParameter(mixerVolumeControlParameterName))
        mixer->Mixer().GetFloat(mixerVolumeControlParameterName, db);
    return db;
}

void SoundFacadeChannel::SetVolumeDb(float db)
{
    if (!mixer)
    {
        Orvel::LogError(std::string(LOG_TAG) + "The channel has no mixer group; its level is not set");
        return;
    }
    mixer->Mixer().SetFloat(mixerVolumeControlParameterName, db);
}

void SoundFacadeChannel::SetVolumeScalar(float val)
{
    // std::clamp would let a NaN through, since its comparisons with NaN are false, so it becomes
    // 0 first. After the clamp, 0.25 gives -80 + 80 * 0.25 = -60 dB.
    if (std::isnan(val))
        val = 0.0f;
    val = std::clamp(val, 0.0f, 1.0f);
    SetVolumeDb(CHANNEL_MIN_DB + (CHANNEL_MAX_DB - CHANNEL_MIN_DB) * val);
}
} // namespace KorvaEngine

namespace
{
using KorvaEngine::SoundFacadeChannel;
using KorvaEngine::RecordCodec::Field;
using ChannelRecord = SoundFacadeChannel;

// Both codec directions pass through this one list, so a key and its member cannot differ between
// Decode and Encode.
template <typename F> auto ChannelFields(F&& f)
{
    return f(Field("mixer", &ChannelRecord::mixer),
             Field("mixerVolumeControlParameterName", &ChannelRecord::mixerVolumeControlParameterName),
             Field("_muted", &ChannelRecord::_muted));
}
} // namespace

bool Orvel::FieldCodec<ChannelRecord>::Decode(const nlohmann::json& v, ChannelRecord& out,
                                              LoadContext& context, std::string& err)
{
    return ChannelFields(
        [&](auto... fields)
        { return KorvaEngine::RecordCodec::Decode(v, out, context, err, "a sound channel", fields...); });
}

nlohmann::json Orvel::FieldCodec<ChannelRecord>::Encode(const ChannelRecord& v)
{
    return ChannelFields([&](auto... fields) { return KorvaEngine::RecordCodec::Encode(v, fields...); });
}

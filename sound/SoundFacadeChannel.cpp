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
constexpr float MIN_DB = -80.0f;
constexpr float MAX_DB = 0.0f;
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
    if (std::isnan(val))
        val = 0.0f;
    val = std::clamp(val, 0.0f, 1.0f);
    SetVolumeDb(MIN_DB + (MAX_DB - MIN_DB) * val);
}
} // namespace KorvaEngine

namespace
{
using KorvaEngine::SoundFacadeChannel;
using KorvaEngine::RecordCodec::Field;
using C = SoundFacadeChannel;

template <typename F> auto WithFields(F&& f)
{
    return f(Field("mixer", &C::mixer),
             Field("mixerVolumeControlParameterName", &C::mixerVolumeControlParameterName),
             Field("_muted", &C::_muted));
}
} // namespace

bool Orvel::FieldCodec<C>::Decode(const nlohmann::json& v, C& out, LoadContext& context, std::string& err)
{
    return WithFields(
        [&](auto... fields)
        { return KorvaEngine::RecordCodec::Decode(v, out, context, err, "a sound channel", fields...); });
}

nlohmann::json Orvel::FieldCodec<C>::Encode(const C& v)
{
    return WithFields([&](auto... fields) { return KorvaEngine::RecordCodec::Encode(v, fields...); });
}

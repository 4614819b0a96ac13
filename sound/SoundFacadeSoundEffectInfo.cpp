#include "sound/SoundFacadeSoundEffectInfo.h"

#include "sound/RecordCodec.h"
#include "sound/SoundRandom.h"

#include "engine/audio/AudioSource.h"

namespace KorvaEngine
{
Orvel::AudioClipPtr SoundFacadeSoundEffectInfo::GetClip() const
{
    if (audioClips.empty())
        return nullptr;
    return audioClips[static_cast<std::size_t>(SoundRandom::Index(static_cast<int>(audioClips.size())))];
}

void SoundFacadeSoundEffectInfo::ApplyTo(Orvel::AudioSource& source) const
{
    source.SetVolume(volume);
    source.SetPan(pan);
    source.SetSpatialBlend(space);
    source.SetDopplerLevel(dopplerLevel);
    source.SetSpread(spread);
    source.SetReverbZoneMix(reverbZoneMix);
    source.SetRolloffMode(rolloffMode);
    source.Emitter().SetDistances(minDistance, maxDistance);
    source.SetPitch(pitch);
}
} // namespace KorvaEngine

namespace
{
using KorvaEngine::SoundFacadeSoundEffectInfo;
using KorvaEngine::RecordCodec::Field;
using S = SoundFacadeSoundEffectInfo;

template <typename F> auto WithFields(F&& f)
{
    return f(Field("soundGroupName", &S::soundGroupName), Field("audioClips", &S::audioClips),
             Field("mixer", &S::mixer), Field("poolPriority", &S::poolPriority), Field("volume", &S::volume),
             Field("pitch", &S::pitch), Field("pan", &S::pan), Field("space", &S::space),
             Field("reverbZoneMix", &S::reverbZoneMix), Field("dopplerLevel", &S::dopplerLevel),
             Field("rolloffMode", &S::rolloffMode), Field("minDistance", &S::minDistance),
             Field("spread", &S::spread), Field("maxDistance", &S::maxDistance));
}
} // namespace

bool Orvel::FieldCodec<S>::Decode(const nlohmann::json& v, S& out, LoadContext& context, std::string& err)
{
    return WithFields(
        [&](auto... fields)
        { return KorvaEngine::RecordCodec::Decode(v, out, context, err, "a sound group", fields...); });
}

nlohmann::json Orvel::FieldCodec<S>::Encode(const S& v)
{
    return WithFields([&](auto... fields) { return KorvaEngine::RecordCodec::Encode(v, fields...); });
}

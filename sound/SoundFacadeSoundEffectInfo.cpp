/*
 * Picks an effect group's clip, copies its playback settings to a source, and converts the group
 * to and from JSON. One field list serves both JSON directions, so each key is read and written
 * under the same name.
 */
#include "sound/SoundFacadeSoundEffectInfo.h"

#include "sound/RecordCodec.h"
#include "sound/SoundRandom.h"

#include "engine/audio/AudioSource.h"

namespace KorvaEngine
{
// With three clips the index is 0, 1 or 2, drawn anew on each call, so a clip can come up twice
// running.
Orvel::AudioClipPtr SoundFacadeSoundEffectInfo::GetClip() const
{
    // Index also returns 0 for a count of 0, which would read past the end of an empty vector, so
    // this case leaves first.
    if (audioClips.empty())
        return nullptr;
    return audioClips[static_cast<std::size_t>(SoundRandom::Index(static_cast<int>(audioClips.size())))];
}

// Clip, mixer group and looping are not set here.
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
using EffectRecord = SoundFacadeSoundEffectInfo;

// Hands the whole list to f in one call. A field added to the struct but not here is neither
// loaded nor saved.
template <typename F> auto EffectFields(F&& f)
{
    return f(Field("soundGroupName", &EffectRecord::soundGroupName),
             Field("audioClips", &EffectRecord::audioClips), Field("mixer", &EffectRecord::mixer),
             Field("poolPriority", &EffectRecord::poolPriority), Field("volume", &EffectRecord::volume),
             Field("pitch", &EffectRecord::pitch), Field("pan", &EffectRecord::pan),
             Field("space", &EffectRecord::space), Field("reverbZoneMix", &EffectRecord::reverbZoneMix),
             Field("dopplerLevel", &EffectRecord::dopplerLevel),
             Field("rolloffMode", &EffectRecord::rolloffMode),
             Field("minDistance", &EffectRecord::minDistance), Field("spread", &EffectRecord::spread),
             Field("maxDistance", &EffectRecord::maxDistance));
}
} // namespace

bool Orvel::FieldCodec<EffectRecord>::Decode(const nlohmann::json& v, EffectRecord& out, LoadContext& context,
                                             std::string& err)
{
    return EffectFields(
        [&](auto... fields)
        { return KorvaEngine::RecordCodec::Decode(v, out, context, err, "a sound group", fields...); });
}

nlohmann::json Orvel::FieldCodec<EffectRecord>::Encode(const EffectRecord& v)
{
    return EffectFields([&](auto... fields) { return KorvaEngine::RecordCodec::Encode(v, fields...); });
}

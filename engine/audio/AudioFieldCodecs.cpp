/*
 * Converts clip and mixer group references to JSON values and back, with the audio system doing
 * the lookups. Each decoder takes null first, then refuses anything but a string, then needs a
 * system, and it assigns its output only on success, so a failed load leaves the field as it was.
 * JSON null stands for an empty reference in both directions.
 */
#include "engine/audio/AudioFieldCodecs.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSystem.h"

namespace Orvel
{
bool FieldCodec<AudioClipPtr>::Decode(const nlohmann::json& v, AudioClipPtr& out, LoadContext&,
                                      std::string& err)
{
    if (v.is_null())
    {
        out = nullptr;
        return true;
    }
    if (!v.is_string())
    {
        err = "expected an audio clip's asset path";
        return false;
    }
    AudioSystem* system = AudioSystem::Require();
    if (system == nullptr)
    {
        err = "no engine is running to load audio clips";
        return false;
    }
    AudioClipPtr clip = system->LoadClipQuiet(v.get<std::string>(), err);
    if (!clip)
        return false;
    out = std::move(clip);
    return true;
}

// Writes the path the system gives for the clip; with no system, or an empty path, the clip's own
// name is written instead.
nlohmann::json FieldCodec<AudioClipPtr>::Encode(const AudioClipPtr& v)
{
    if (!v)
        return nullptr;
    AudioSystem* system = AudioSystem::Current();
    const std::string path = system != nullptr ? system->ClipPath(v.get()) : std::string();
    return path.empty() ? nlohmann::json(v->Name()) : nlohmann::json(path);
}

bool FieldCodec<AudioMixerGroup*>::Decode(const nlohmann::json& v, AudioMixerGroup*& out, LoadContext&,
                                          std::string& err)
{
    if (v.is_null())
    {
        out = nullptr;
        return true;
    }
    if (!v.is_string())
    {
        err = "expected a mixer group as \"Mixer/Group\"";
        return false;
    }
    AudioSystem* system = AudioSystem::Require();
    if (system == nullptr)
    {
        err = "no engine is running to find mixer groups";
        return false;
    }
    AudioMixerGroup* group = system->ResolveGroup(v.get<std::string>(), err);
    if (group == nullptr)
        return false;
    out = group;
    return true;
}

nlohmann::json FieldCodec<AudioMixerGroup*>::Encode(AudioMixerGroup* v)
{
    if (v == nullptr)
        return nullptr;
    // The parent chain can be left out because group names are unique within a mixer: Music1 below
    // Music in mixer Main gives "Main/Music1".
    return v->Mixer().Name() + "/" + v->Name();
}
} // namespace Orvel

/*
 * Keeps a mixer's group tree and its exposed parameters, and sends the resulting linear gains to
 * the engine. Each level change ends in Propagate, which multiplies a group's gain by its parent's
 * and walks down the children, so the renderer needs just one finished gain per slot. Exposed
 * parameters are names that lead to a group; setting or clearing one goes through
 * SetGroupVolumeDb. Refused calls log a line and change nothing.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Orvel
{
namespace
{
void Fail(const AudioMixer& mixer, std::string_view text)
{
    std::string line(AudioMixer::LOG_TAG);
    line.append(mixer.Name()).append(": ").append(text);
    LogError(line);
}
} // namespace

AudioMixer::AudioMixer(AudioEngine& engine, std::string name, int masterSlot)
    : _engine(&engine), _name(std::move(name))
{
    // The master group is always at index 0, which Master() relies on, and it is the one group
    // without a parent.
    _groups.push_back(std::unique_ptr<AudioMixerGroup>(
        new AudioMixerGroup(*this, std::string(MASTER_GROUP), nullptr, 0.0f, masterSlot)));
    Propagate(*_groups.front());
}

AudioMixer::~AudioMixer() = default;

// Decibels become an amplitude factor by 10^(db/20): 0 dB gives 1, -20 dB gives 0.1, and 20 dB or
// more gives 10.
float AudioMixer::DbToGain(float db)
{
    // Written as a negated comparison so that NaN also ends up as silence.
    if (!(db > MIN_DB))
        return 0.0f;
    return std::pow(10.0f, std::min(db, MAX_DB) / 20.0f);
}

/* Groups */

AudioMixerGroup* AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent, float volumeDb,
                                      std::string exposedVolume)
{
    if (name.empty())
    {
        Fail(*this, "a group needs a name");
        return nullptr;
    }
    // The master group is in the same list, so a second "Master" is refused here too.
    if (FindGroup(name) != nullptr)
    {
        Fail(*this, "a group named '" + name + "' exists already");
        return nullptr;
    }
    if (parent != nullptr && &parent->Mixer() != this)
    {
        Fail(*this, "group '" + name + "' cannot have a parent in mixer '" + parent->Mixer().Name() + "'");
        return nullptr;
    }
    if (!exposedVolume.empty() && HasParameter(exposedVolume))
    {
        Fail(*this, "parameter '" + exposedVolume + "' is exposed already");
        return nullptr;
    }
    if (!std::isfinite(volumeDb))
    {
        Fail(*this, "group '" + name + "' needs a volume in decibels");
        return nullptr;
    }
    // The slot is taken after the other checks, so a refused group does not use one up.
    const int slot = _engine->AllocateGroupSlot();
    if (slot < 0)
    {
        Fail(*this, "no group slot left for '" + name + "'");
        return nullptr;
    }
    AudioMixerGroup* above = parent != nullptr ? parent : &Master();
    // The clamped level also becomes the group's default, so ClearFloat returns to a value within
    // range.
    const float level = std::clamp(volumeDb, MIN_DB, MAX_DB);
    _groups.push_back(
        std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(*this, std::move(name), above, level, slot)));
    // Raw pointers to groups stay valid while _groups grows, because the vector moves the
    // unique_ptrs and not the groups themselves.
    AudioMixerGroup* group = _groups.back().get();
    above->_children.push_back(group);
    if (!exposedVolume.empty())
        _parameters.emplace(std::move(exposedVolume), group);
    Propagate(*group);
    return group;
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const
{
    for (const auto& group : _groups)
    {
        if (group->Name() == name)
            return group.get();
    }
    return nullptr;
}

bool AudioMixer::SetGroupVolumeDb(AudioMixerGroup& group, float db)
{
    if (&group.Mixer() != this)
    {
        Fail(*this, "group '" + group.Name() + "' belongs to mixer '" + group.Mixer().Name() + "'");
        return false;
    }
    // Only NaN is refused, since clamping cannot repair it; an infinite level becomes MIN_DB or
    // MAX_DB.
    if (std::isnan(db))
    {
        Fail(*this, "the volume of group '" + group.Name() + "' must be a number");
        return false;
    }
    group._volumeDb = std::clamp(db, MIN_DB, MAX_DB);
    Propagate(group);
    return true;
}

// Recomputes a group and everything below it. The group's new gain is stored before the children
// are visited, because each child reads it from its parent. With the parent at -20 dB and a child
// at 0 dB, the child's effective gain is 1 * 0.1 = 0.1.
void AudioMixer::Propagate(AudioMixerGroup& group)
{
    const float above = group._parent != nullptr ? group._parent->_effectiveGain : 1.0f;
    const float gain = DbToGain(group._volumeDb) * above;
    // The mixer starts every slot at gain 1, the same as a new group's, so only changes are sent.
    if (gain != group._effectiveGain)
        _engine->SendGroupGain(group._slot, gain);
    group._effectiveGain = gain;
    for (AudioMixerGroup* child : group._children)
        Propagate(*child);
}

/* Exposed parameters */

bool AudioMixer::ExposeVolume(AudioMixerGroup& group, std::string parameter)
{
    if (&group.Mixer() != this)
    {
        Fail(*this, "group '" + group.Name() + "' belongs to mixer '" + group.Mixer().Name() + "'");
        return false;
    }
    if (parameter.empty() || HasParameter(parameter))
    {
        Fail(*this, "parameter '" + parameter + "' is empty or exposed already");
        return false;
    }
    // Several parameters may lead to the same group; they then all set the same level.
    _parameters.emplace(std::move(parameter), &group);
    return true;
}

bool AudioMixer::HasParameter(std::string_view parameter) const
{
    return _parameters.find(parameter) != _parameters.end();
}

AudioMixerGroup* AudioMixer::Parameter(std::string_view parameter, std::string_view operation) const
{
    auto it = _parameters.find(parameter);
    if (it != _parameters.end())
        return it->second;
    std::string text("cannot ");
    text.append(operation).append(" '").append(parameter).append("': no such exposed parameter");
    Fail(*this, text);
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float db)
{
    AudioMixerGroup* group = Parameter(parameter, "set");
    return group != nullptr && SetGroupVolumeDb(*group, db);
}

bool AudioMixer::GetFloat(std::string_view parameter, float& db) const
{
    const AudioMixerGroup* group = Parameter(parameter, "read");
    if (group == nullptr)
        return false;
    // This is the group's own level, without the parents' share.
    db = group->VolumeDb();
    return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter)
{
    AudioMixerGroup* group = Parameter(parameter, "clear");
    return group != nullptr && SetGroupVolumeDb(*group, group->DefaultVolumeDb());
}
} // namespace Orvel

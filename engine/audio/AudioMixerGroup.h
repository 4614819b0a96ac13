#pragma once
// One group of a mixer's tree: a named bus with a volume in decibels that scales every source routed to
// it and every group below it. Groups are made by their AudioMixer and live as long as the engine.

#include <string>
#include <vector>

namespace Orvel
{
class AudioMixer;

class AudioMixerGroup
{
public:
    AudioMixerGroup(const AudioMixerGroup&) = delete;
    AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

    const std::string& Name() const { return _name; }
    AudioMixer& Mixer() const { return *_mixer; }
    /// None for a mixer's master group.
    AudioMixerGroup* Parent() const { return _parent; }
    const std::vector<AudioMixerGroup*>& Children() const { return _children; }

    /// The group's own level in decibels (-80 is silence).
    float VolumeDb() const { return _volumeDb; }
    /// The level the group was created with; clearing an exposed parameter returns to it.
    float DefaultVolumeDb() const { return _defaultVolumeDb; }
    /// Linear gain with every parent's level applied, as the mixer uses it.
    float EffectiveGain() const { return _effectiveGain; }
    /// The mixer's slot for this group (the renderer's group index).
    int Slot() const { return _slot; }

private:
    friend class AudioMixer;
    AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent, float volumeDb, int slot)
        : _name(std::move(name)), _mixer(&mixer), _parent(parent), _volumeDb(volumeDb),
          _defaultVolumeDb(volumeDb), _slot(slot)
    {
    }

    std::string _name;
    AudioMixer* _mixer = nullptr;
    AudioMixerGroup* _parent = nullptr;
    std::vector<AudioMixerGroup*> _children;
    float _volumeDb = 0.0f;
    float _defaultVolumeDb = 0.0f;
    float _effectiveGain = 1.0f;
    int _slot = -1;
};
} // namespace Orvel

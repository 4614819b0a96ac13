#pragma once
// A mixer: a tree of groups under its "Master" group, and parameters exposed by name that set a group's
// volume in decibels (-80 silence, 0 full, up to +20). Made by AudioEngine::CreateMixer; main thread only.

#include "engine/audio/AudioMixerGroup.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Orvel
{
class AudioEngine;

class AudioMixer
{
public:
    static constexpr std::string_view LOG_TAG = "[AudioMixer] ";
    static constexpr float MIN_DB = -80.0f;
    static constexpr float MAX_DB = 20.0f;
    static constexpr std::string_view MASTER_GROUP = "Master";

    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;
    ~AudioMixer();

    /* Groups */

    const std::string& Name() const { return _name; }
    AudioMixerGroup& Master() const { return *_groups.front(); }
    /// Adds a group below `parent` (the master group when none) at `volumeDb`, optionally exposing its
    /// volume as `exposedVolume`. None, with an error line, when the name is taken in this mixer, the
    /// parent belongs to another mixer, the exposed name is taken or the engine has no group slot left.
    AudioMixerGroup* AddGroup(std::string name, AudioMixerGroup* parent = nullptr, float volumeDb = 0.0f,
                              std::string exposedVolume = {});
    /// None when the mixer has no group of that name.
    AudioMixerGroup* FindGroup(std::string_view name) const;
    const std::vector<std::unique_ptr<AudioMixerGroup>>& Groups() const { return _groups; }
    /// Sets a group's own level, clamped to MIN_DB..MAX_DB. False, with an error line, for a group of
    /// another mixer or a value that is not a number.
    bool SetGroupVolumeDb(AudioMixerGroup& group, float db);

    /* Exposed parameters */

    /// Exposes the group's volume under `parameter`. False, with an error line, when the name is empty or
    /// taken, or the group belongs to another mixer.
    bool ExposeVolume(AudioMixerGroup& group, std::string parameter);
    bool HasParameter(std::string_view parameter) const;
    /// Sets the group behind the parameter to `db`. False, with an error line, for an unknown name.
    bool SetFloat(std::string_view parameter, float db);
    /// Reads the parameter into `db`. False, with an error line and `db` untouched, for an unknown name.
    bool GetFloat(std::string_view parameter, float& db) const;
    /// Returns the parameter's group to the level it was created with. False for an unknown name.
    bool ClearFloat(std::string_view parameter);

    /// Linear gain of a level in decibels: 0 at MIN_DB and below, 1 at 0 dB.
    static float DbToGain(float db);

private:
    friend class AudioEngine;
    AudioMixer(AudioEngine& engine, std::string name, int masterSlot);

    AudioMixerGroup* Parameter(std::string_view parameter, std::string_view operation) const;
    void Propagate(AudioMixerGroup& group);

    AudioEngine* _engine = nullptr;
    std::string _name;
    std::vector<std::unique_ptr<AudioMixerGroup>> _groups;
    std::map<std::string, AudioMixerGroup*, std::less<>> _parameters;
};
} // namespace Orvel

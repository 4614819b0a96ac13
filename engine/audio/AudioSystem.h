#pragma once
// The audio part of the running engine: owns the AudioEngine, loads clips and mixer descriptions by
// asset path (cached), and once per frame, after every after-update hook, hands the active listener's
// and the playing sources' world positions to the mixer and advances it by the unscaled frame time.
// The scene's audio components reach it through Require(), which adds one with default settings to a
// running engine that has none.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/runtime/EngineSystem.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Orvel
{
class AudioListener;
class AudioMixer;
class AudioSource;

class AudioSystem final : public EngineSystem
{
public:
    static constexpr std::string_view LOG_TAG = "[AudioSystem] ";

    explicit AudioSystem(const AudioEngine::Settings& settings);
    AudioSystem() : AudioSystem(AudioEngine::Settings{}) {}
    ~AudioSystem() override;

    /// The running engine's audio system; one with default settings is added when it has none. None
    /// when no engine runs.
    static AudioSystem* Require();
    /// The running engine's audio system, or none; never adds one.
    static AudioSystem* Current();

    const char* SystemName() const override { return "Audio"; }
    AudioEngine& Audio() { return _audio; }

    /* Assets */

    /// The clip at an asset path, loaded once and resampled to the output rate. None, with one error
    /// line, when it is missing or corrupt.
    AudioClipPtr LoadClip(const std::string& assetPath);
    /// As LoadClip, reporting the reason in `err` instead of the log.
    AudioClipPtr LoadClipQuiet(const std::string& assetPath, std::string& err);
    /// Forgets the cached clips nothing else holds (no source, voice or sound pool); returns how many. A
    /// later LoadClip reads such a clip again.
    std::size_t ReleaseUnusedClips();
    /// The asset path a clip was loaded from; empty for clips made otherwise.
    std::string ClipPath(const AudioClip* clip) const;
    /// The mixer described by a JSON asset, created once. None, with one error line, on failure.
    AudioMixer* LoadMixer(const std::string& assetPath);
    AudioMixer* LoadMixerQuiet(const std::string& assetPath, std::string& err);
    /// A group by "Mixer/Group" of a mixer that exists, or by "mixers/main.json/Group": the group of the
    /// mixer described by that asset (loaded when needed). None, with the reason in `err`, otherwise.
    AudioMixerGroup* ResolveGroup(std::string_view path, std::string& err);

    /* Scene components (called by them) */

    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    /// The most recently enabled listener becomes the one the mixer hears with.
    void ListenerEnabled(AudioListener& listener);
    void ListenerDisabled(AudioListener& listener);
    AudioListener* ActiveListener() const { return _listeners.empty() ? nullptr : _listeners.back(); }

    /* Frame */

    void OnAttach(Engine& engine) override;
    void OnAfterUpdate() override;

private:
    AudioEngine _audio;
    std::vector<AudioSource*> _sources;
    std::vector<AudioListener*> _listeners;
    std::map<std::string, AudioClipPtr, std::less<>> _clips;
    std::map<std::string, AudioMixer*, std::less<>> _mixerFiles;
};
} // namespace Orvel

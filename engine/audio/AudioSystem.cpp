/*
 * Connects the scene's audio components and asset files to one AudioEngine. Sources and listeners
 * add themselves to plain pointer lists that own nothing, so each must leave its list before it
 * dies, or be detached when the system dies first. OnAfterUpdate reads those lists once a frame to
 * pass on positions before the engine is updated. Clips and mixers are cached by asset path; the
 * Quiet loaders do the work and the others add the log line.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/assets/AssetPaths.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerFile.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace Orvel
{
namespace
{
// Both are set in OnAttach and cleared in the destructor. The engine is kept beside the system so
// that Current can tell when the shortcut belongs to another engine.
AudioSystem* s_current = nullptr;
Engine* s_currentEngine = nullptr;

constexpr std::size_t EXPECTED_SOURCES = 256;
} // namespace

AudioSystem::AudioSystem(const AudioEngine::Settings& settings) : _audio(settings)
{
    _sources.reserve(EXPECTED_SOURCES);
    _listeners.reserve(8);
    AudioListener::ApplyPending(_audio);
}

// Members are destroyed after this body, so _audio is still alive while the sources unbind from
// it.
AudioSystem::~AudioSystem()
{
    // Components that outlive the system keep their settings but lose the engine.
    for (AudioSource* source : _sources)
        source->Detach();
    for (AudioListener* listener : _listeners)
        listener->Detach();
    // Another system may have attached since, and its entry must then stay.
    if (s_current == this)
    {
        s_current = nullptr;
        s_currentEngine = nullptr;
    }
}

AudioSystem* AudioSystem::Current()
{
    Engine* engine = Engine::Instance();
    if (engine == nullptr)
        return nullptr;
    if (s_current != nullptr && s_currentEngine == engine)
        return s_current;
    // Reached when the shortcut is empty or was made for a different engine; the engine's own list
    // of systems then decides.
    return engine->GetSystem<AudioSystem>();
}

AudioSystem* AudioSystem::Require()
{
    if (AudioSystem* system = Current())
        return system;
    Engine* engine = Engine::Instance();
    if (engine == nullptr)
        return nullptr;
    return engine->AddSystem(std::make_unique<AudioSystem>());
}

void AudioSystem::OnAttach(Engine& engine)
{
    s_current = this;
    s_currentEngine = &engine;
}

/* Assets */

AudioClipPtr AudioSystem::LoadClipQuiet(const std::string& assetPath, std::string& err)
{
    if (auto it = _clips.find(assetPath); it != _clips.end())
        return it->second;
    const auto full = AssetPaths::Resolve(assetPath);
    if (!full || !AssetPaths::Exists(assetPath))
    {
        err = "audio clip '" + assetPath + "' not found in the assets folder";
        return nullptr;
    }
    AudioClipPtr clip = AudioClip::LoadQuiet(*full, _audio.SampleRate(), err, assetPath);
    if (!clip)
        return nullptr;
    // Only successful loads are stored, so a path that failed is tried again on the next call.
    _clips.emplace(assetPath, clip);
    return clip;
}

AudioClipPtr AudioSystem::LoadClip(const std::string& assetPath)
{
    std::string err;
    AudioClipPtr clip = LoadClipQuiet(assetPath, err);
    if (!clip)
        LogError(std::string(LOG_TAG) + err);
    return clip;
}

// A count of 1 is the cache's own reference. A clip also held by one source has a count of 2 and
// stays.
std::size_t AudioSystem::ReleaseUnusedClips()
{
    // Voices keep their clip through an owning pointer on this thread until the mixer has let go, so a
    // clip held only by the cache is not being played.
    return std::erase_if(_clips, [](const auto& entry) { return entry.second.use_count() == 1; });
}

// A linear search by pointer, as the cache is keyed by path.
std::string AudioSystem::ClipPath(const AudioClip* clip) const
{
    for (const auto& [path, cached] : _clips)
    {
        if (cached.get() == clip)
            return path;
    }
    return {};
}

AudioMixer* AudioSystem::LoadMixerQuiet(const std::string& assetPath, std::string& err)
{
    if (auto it = _mixerFiles.find(assetPath); it != _mixerFiles.end())
        return it->second;
    if (!AssetPaths::Exists(assetPath))
    {
        err = "mixer '" + assetPath + "' not found in the assets folder";
        return nullptr;
    }
    const auto text = AssetPaths::ReadText(assetPath);
    if (!text)
    {
        err = "mixer '" + assetPath + "' cannot be read";
        return nullptr;
    }
    // The false argument turns exceptions off, so malformed text comes back as a discarded value
    // and is reported through err.
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded())
    {
        err = "mixer '" + assetPath + "' is not valid JSON";
        return nullptr;
    }
    std::string why;
    AudioMixer* mixer = CreateMixerFromJson(_audio, json, why);
    if (mixer == nullptr)
    {
        err = assetPath + ": " + why;
        return nullptr;
    }
    // The cache holds a plain pointer, so the entry is good only as long as the mixer exists.
    _mixerFiles.emplace(assetPath, mixer);
    return mixer;
}

AudioMixer* AudioSystem::LoadMixer(const std::string& assetPath)
{
    std::string err;
    AudioMixer* mixer = LoadMixerQuiet(assetPath, err);
    if (mixer == nullptr)
        LogError(std::string(LOG_TAG) + err);
    return mixer;
}

// Tries the whole path as an existing group first, then splits it at the last slash, since the
// file part may contain slashes itself. "mixers/main.json/Music" gives the file "mixers/main.json"
// and the group "Music". A path with no slash, or with nothing after the last one, is refused.
AudioMixerGroup* AudioSystem::ResolveGroup(std::string_view path, std::string& err)
{
    if (AudioMixerGroup* group = _audio.FindGroup(path))
        return group;
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos || slash + 1 == path.size())
    {
        err = "no mixer group '" + std::string(path) +
              "' (expected \"Mixer/Group\" or \"mixers/file.json/Group\")";
        return nullptr;
    }
    const std::string file(path.substr(0, slash));
    const std::string_view groupName = path.substr(slash + 1);
    // The front part may be the name of an existing mixer; only if none matches is it taken as an
    // asset path.
    AudioMixer* mixer = _audio.FindMixer(file);
    if (mixer == nullptr)
        mixer = LoadMixerQuiet(file, err);
    if (mixer == nullptr)
        return nullptr;
    AudioMixerGroup* group = mixer->FindGroup(groupName);
    if (group == nullptr)
        err = "mixer '" + mixer->Name() + "' has no group '" + std::string(groupName) + "'";
    return group;
}

/* Scene components */

void AudioSystem::Register(AudioSource& source)
{
    if (std::find(_sources.begin(), _sources.end(), &source) == _sources.end())
        _sources.push_back(&source);
}

// The order of _sources carries no meaning, so the last entry fills the gap: removing A from [A,
// B, C] leaves [C, B]. An unknown source is ignored.
void AudioSystem::Unregister(AudioSource& source)
{
    auto it = std::find(_sources.begin(), _sources.end(), &source);
    if (it == _sources.end())
        return;
    *it = _sources.back();
    _sources.pop_back();
}

void AudioSystem::ListenerEnabled(AudioListener& listener)
{
    // Removing it first keeps each listener in the list once and moves one enabled again to the
    // back, where ActiveListener looks.
    ListenerDisabled(listener);
    _listeners.push_back(&listener);
}

void AudioSystem::ListenerDisabled(AudioListener& listener)
{
    auto it = std::find(_listeners.begin(), _listeners.end(), &listener);
    // Erasing keeps the order, unlike the swap in Unregister: with A then B enabled, disabling B
    // makes A active again.
    if (it != _listeners.end())
        _listeners.erase(it);
}

/* Frame */

void AudioSystem::OnAfterUpdate()
{
    // Listener and sources are placed before Update, so the engine works with this frame's
    // positions. With no listener, no new transform is sent.
    if (AudioListener* listener = ActiveListener())
    {
        const Transform& t = listener->transform();
        _audio.SetListenerTransform(t.Position(), t.Rotation());
    }
    for (AudioSource* source : _sources)
        source->SyncPosition();
    _audio.Update(Time::unscaledDeltaTime());
}
} // namespace Orvel

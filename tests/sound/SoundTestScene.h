#pragma once
// Helpers for tests that run the sound facade: a mixer with two music tracks and two effect channels,
// clips made in memory, and a facade set up on a scene object with the groups a test gives.

#include "sound/SoundFacade.h"
#include "sound/SoundFacadePool.h"
#include "sound/SoundFacadePooledElement.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerFile.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Scene.h"
#include "startup/InitialisationFacade.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace SoundTest
{
/// Mixer "Sound": Music/Music1 ("Music1Volume"), Music/Music2 ("Music2Volume"), Effects ("EffectsVolume")
/// and Jingles ("JinglesVolume").
inline Orvel::AudioMixer* MakeMixer(Orvel::AudioEngine& audio, const std::string& name = "Sound")
{
    const nlohmann::json description = {
        {"name", name},
        {"groups",
         {{{"name", "Music"}},
          {{"name", "Music1"}, {"parent", "Music"}, {"exposed", "Music1Volume"}},
          {{"name", "Music2"}, {"parent", "Music"}, {"exposed", "Music2Volume"}},
          {{"name", "Effects"}, {"exposed", "EffectsVolume"}},
          {{"name", "Jingles"}, {"exposed", "JinglesVolume"}}}}};
    std::string err;
    Orvel::AudioMixer* mixer = Orvel::CreateMixerFromJson(audio, description, err);
    EXPECT_NE(mixer, nullptr) << err;
    return mixer;
}

/// A mono clip of `seconds` at the engine's rate, named `name`.
inline Orvel::AudioClipPtr Tone(Orvel::AudioEngine& audio, const std::string& name, float seconds)
{
    const auto frames = static_cast<std::size_t>(seconds * static_cast<float>(audio.SampleRate()));
    return Orvel::AudioClip::FromSamples(name, std::vector<float>(frames, 0.25f), 1, audio.SampleRate());
}

/// An effect group on `channel` ("Effects" or "Jingles") of the mixer.
inline KorvaEngine::SoundFacadeSoundEffectInfo Group(Orvel::AudioMixer& mixer, const std::string& name,
                                                     std::vector<Orvel::AudioClipPtr> clips, int priority = 0,
                                                     const std::string& channel = "Effects")
{
    KorvaEngine::SoundFacadeSoundEffectInfo info;
    info.soundGroupName = name;
    info.audioClips = std::move(clips);
    info.mixer = mixer.FindGroup(channel);
    info.poolPriority = priority;
    return info;
}

/// Sets up a facade of type F on a new root object with the mixer's music tracks and both channels, then
/// initialises it (unless `initialise` is false).
template <typename F = KorvaEngine::SoundFacade>
F* MakeFacade(Orvel::Scene& scene, Orvel::AudioMixer& mixer,
              std::vector<KorvaEngine::SoundFacadeSoundEffectInfo> groups,
              std::vector<KorvaEngine::SoundFacadeMusicInfo> music = {}, int oneShots = 32, int loops = 16,
              bool initialise = true)
{
    Orvel::GameObject* object = scene.CreateObject("SoundFacade");
    object->SetActive(false);
    F* facade = object->template AddComponent<F>();
    facade->mixerMusicMaster = mixer.FindGroup("Music");
    facade->mixerMusicTrack1 = mixer.FindGroup("Music1");
    facade->mixerMusicTrack2 = mixer.FindGroup("Music2");
    facade->sfxMixerChannels = {{mixer.FindGroup("Effects"), "EffectsVolume"},
                                {mixer.FindGroup("Jingles"), "JinglesVolume"}};
    facade->oneShotPoolSize = oneShots;
    facade->loopingPoolSize = loops;
    facade->soundEffectGroups = std::move(groups);
    facade->music = std::move(music);
    object->SetActive(true);
    if (initialise)
        facade->Initialise();
    return facade;
}

/// Forgets the start-up sequencer a facade's creation made, so that the next engine starts afresh.
inline void ResetStartup()
{
    InitialisationFacade::ResetForNewRun();
}
} // namespace SoundTest

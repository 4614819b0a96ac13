#pragma once
// A sound facade that records each one-shot request before playing it, so that game tests can see which
// effects the game asked for, with a mixer of its own and the game's six effect groups (without clips:
// each voice completes at the next frame).

#include "sound/SoundFacade.h"
#include "tests/sound/SoundTestScene.h"

#include <functional>
#include <string>
#include <vector>

namespace KfTest
{
class RecordingSoundFacade : public KorvaEngine::SoundFacade
{
public:
    struct Play
    {
        std::string group;
        float delay = 0.0f;
        std::string behaviour;
        bool withCompletion = false;
        bool withTag = false;
        bool played = false;
    };

    using SoundFacade::PlayOneShotSFX;
    Orvel::AudioSource* PlayOneShotSFX(std::string_view soundGroupID, float delay,
                                       DOnCompleted onCompletedAction, Tag tagName,
                                       std::string_view spawnBehaviour) override
    {
        Play play{std::string(soundGroupID), delay, std::string(spawnBehaviour), onCompletedAction != nullptr,
                  tagName.has_value()};
        Orvel::AudioSource* source = SoundFacade::PlayOneShotSFX(
            soundGroupID, delay, std::move(onCompletedAction), tagName, spawnBehaviour);
        play.played = source != nullptr;
        plays.push_back(play);
        if (onPlay)
            onPlay(plays.back());
        return source;
    }

    std::vector<Play> plays;
    std::function<void(const Play&)> onPlay;
};

/// The game's effect groups, each on a channel of the test mixer.
inline std::vector<KorvaEngine::SoundFacadeSoundEffectInfo>
GameSoundGroups(Orvel::AudioMixer& mixer, std::vector<Orvel::AudioClipPtr> clips = {})
{
    std::vector<KorvaEngine::SoundFacadeSoundEffectInfo> groups;
    for (const char* name : {"Pickup", "Shoot", "Break", "ExplosiveBall"})
        groups.push_back(SoundTest::Group(mixer, name, clips, 1, "Effects"));
    for (const char* name : {"Fail", "LevelComplete"})
        groups.push_back(SoundTest::Group(mixer, name, clips, 2, "Jingles"));
    return groups;
}

/// A recording facade with the game's groups on a mixer of the running engine's audio system; the one
/// that exists already (it survives scene loads) when there is one.
inline RecordingSoundFacade* MakeRecordingFacade(Orvel::Scene& scene,
                                                 std::vector<Orvel::AudioClipPtr> clips = {})
{
    if (auto* existing = dynamic_cast<RecordingSoundFacade*>(KorvaEngine::SoundFacade::_pInstance()))
        return existing;
    Orvel::AudioSystem* audio = Orvel::AudioSystem::Require();
    Orvel::AudioMixer* mixer = audio->Audio().FindMixer("GameTestSound");
    if (!mixer)
        mixer = SoundTest::MakeMixer(audio->Audio(), "GameTestSound");
    return SoundTest::MakeFacade<RecordingSoundFacade>(scene, *mixer,
                                                       GameSoundGroups(*mixer, std::move(clips)));
}
} // namespace KfTest

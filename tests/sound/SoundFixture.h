#pragma once
// A running engine with a headless audio system, the test mixer and helpers to set up a sound facade and
// step real time, for the sound tests. Frames are 1/16 s so that times land exactly on the clock.

#include "tests/sound/SoundTestScene.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include "sound/SoundFacade.h"
#include "sound/SoundFacadePool.h"
#include "sound/SoundFacadePooledElement.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/time/Time.h"

#include <string>
#include <vector>

namespace SoundTest
{
constexpr float DT = 1.0f / 16.0f;

class SoundFixture : public KfTest::EngineFixture
{
protected:
    using Facade = KorvaEngine::SoundFacade;
    using Info = KorvaEngine::SoundFacadeSoundEffectInfo;

    SoundFixture()
    {
        Orvel::AudioEngine::Settings headless;
        headless.openDevice = false;
        headless.sampleRate = 8000; // plenty for clips that are only timed, never listened to
        audio = engine().AddSystem(std::make_unique<Orvel::AudioSystem>(headless));
        mixer = MakeMixer(audio->Audio());
    }
    ~SoundFixture() override
    {
        Orvel::Time::SetTimeScale(1.0f);
        ResetStartup();
    }

    Orvel::AudioClipPtr Clip(const std::string& name, float seconds)
    {
        return Tone(audio->Audio(), name, seconds);
    }
    Info Effect(const std::string& name, float seconds = 1.0f, int priority = 0,
                const std::string& channel = "Effects")
    {
        return Group(*mixer, name, {Clip(name, seconds)}, priority, channel);
    }
    Facade* MakeFacade(std::vector<Info> groups, std::vector<KorvaEngine::SoundFacadeMusicInfo> music = {},
                       int oneShots = 32, int loops = 16)
    {
        facade = SoundTest::MakeFacade(scene(), *mixer, std::move(groups), std::move(music), oneShots, loops);
        return facade;
    }
    /// Runs frames of DT until `seconds` of real time have passed.
    void Run(float seconds) { RunFor(seconds, DT); }
    Orvel::AudioSource* OneShot(std::string_view group, float delay = 0.0f,
                                Facade::DOnCompleted done = nullptr, Facade::Tag tag = std::nullopt,
                                std::string_view behaviour = "SoundSpawnBehaviourBase")
    {
        return facade->PlayOneShotSFX(group, delay, std::move(done), tag, behaviour);
    }
    KorvaEngine::SoundFacadePool& OneShots() { return *facade->_pOneShotPool(); }
    KorvaEngine::SoundFacadePool& Loops() { return *facade->_pLoopingPool(); }

    Orvel::AudioSystem* audio = nullptr;
    Orvel::AudioMixer* mixer = nullptr;
    Facade* facade = nullptr;
};
} // namespace SoundTest

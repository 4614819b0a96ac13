/*
 * Checks which object a Singleton hands out as managers come and go, and how SoundManager turns
 * the game's effects into one-shot requests on the sound facade. The sound fixture adds an audio
 * system without a device before any facade is made, since the facade's mixer lives there. Most
 * sound tests then read the requests from the recording facade's list, while the delay test
 * listens to the voice itself. The mute flag and the time scale are static, so they are put back
 * after use.
 */
#include "game/GameManager.h"
#include "game/Singleton.h"
#include "game/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/time/Time.h"
#include "tests/game/SoundRecorder.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <string>
#include <vector>

namespace
{
using GD = GameDefines::GlobalDefines;

// A type used by this test alone, so its instance slot is not shared with a manager of the game.
class ProbeManager : public Singleton<ProbeManager>
{
    ORVEL_REFLECT(ProbeManager)
};
ORVEL_REGISTER_PLAIN_TYPE(ProbeManager, Orvel::Behaviour);

class SingletonTest : public KfTest::EngineFixture
{
};

TEST_F(SingletonTest, FindsTheFirstActiveManagerAndItsSuccessor)
{
    EXPECT_EQ(ProbeManager::_pInstance(), nullptr) << "none in the scene";
    Orvel::GameObject* hidden = scene().CreateObject("Hidden");
    hidden->SetActive(false);
    // This inactive manager stays in the scene to the end, so the last search must pass over it as
    // well.
    hidden->AddComponent<ProbeManager>();
    EXPECT_EQ(ProbeManager::_pInstance(), nullptr) << "an inactive manager is not found";

    Orvel::GameObject* first = scene().CreateObject("First");
    auto* a = first->AddComponent<ProbeManager>();
    EXPECT_EQ(ProbeManager::_pInstance(), a)
        << "found by the search that keeps running while the slot is empty";

    auto* b = scene().CreateObject("Second")->AddComponent<ProbeManager>();
    EXPECT_EQ(ProbeManager::_pInstance(), a) << "the remembered one while it exists";
    // Being active matters when searching, not for an instance already remembered.
    first->SetActive(false);
    EXPECT_EQ(ProbeManager::_pInstance(), a) << "kept while it exists, even inactive";

    // Destroyed at once rather than at the end of a frame, so the very next request has to search
    // again.
    scene().DestroyImmediate(first);
    EXPECT_EQ(ProbeManager::_pInstance(), b) << "the successor is found once it is destroyed";
}

struct EffectCase
{
    GD::eSoundEffect effect;
    const char* group;
    float delay;
};

class SoundManagerTest : public KfTest::EngineFixture
{
protected:
    SoundManagerTest()
    {
        Orvel::AudioEngine::Settings headless;
        // No output device is opened, so the tests run on machines without sound.
        headless.openDevice = false;
        audio = engine().AddSystem(std::make_unique<Orvel::AudioSystem>(headless));
    }
    ~SoundManagerTest() override
    {
        // Undoes the static mute flag even when a test ends early on a failed assertion.
        GD::_pIsMute(false);
        SoundTest::ResetStartup();
    }

    Orvel::AudioSystem* audio = nullptr;
};

TEST_F(SoundManagerTest, EachEffectIsAOneShotOfItsGroupAfterItsDelayWithTheBaseBehaviour)
{
    const EffectCase cases[] = {
        {GD::eSoundEffect::PICKUP, "Pickup", 0.0f},
        {GD::eSoundEffect::SHOOT, "Shoot", 0.0f},
        {GD::eSoundEffect::BREAK, "Break", 0.0f},
        {GD::eSoundEffect::FAIL, "Fail", 0.0f},
        {GD::eSoundEffect::LEVEL_COMPLETE, "LevelComplete", 0.5f},
        {GD::eSoundEffect::EXPLOSIVE_BALL, "ExplosiveBall", 0.0f},
    };
    KfTest::RecordingSoundFacade* facade = KfTest::MakeRecordingFacade(scene());
    auto* sound = scene().CreateObject("Sound")->AddComponent<SoundManager>();
    ASSERT_EQ(SoundManager::_pInstance(), sound);
    for (const auto& c : cases)
    {
        // Emptied for each effect, so a size of 1 means exactly one request from this call.
        facade->plays.clear();
        sound->PlaySoundEffect(c.effect);
        ASSERT_EQ(facade->plays.size(), 1u) << c.group;
        const auto& play = facade->plays[0];
        EXPECT_EQ(play.group, c.group);
        EXPECT_FLOAT_EQ(play.delay, c.delay) << c.group;
        EXPECT_EQ(play.behaviour, "SoundSpawnBehaviourBase");
        EXPECT_FALSE(play.withCompletion);
        EXPECT_FALSE(play.withTag);
        EXPECT_TRUE(play.played) << c.group << " found a voice";
    }
    facade->plays.clear();
    sound->PlaySoundEffect(static_cast<GD::eSoundEffect>(42));
    EXPECT_TRUE(facade->plays.empty()) << "a value outside the table plays nothing";
}

TEST_F(SoundManagerTest, LevelCompleteIsHeardHalfASecondLaterOnTheRealClock)
{
    const Orvel::AudioClipPtr clip = SoundTest::Tone(audio->Audio(), "jingle", 1.0f);
    // The one-second clip gives the voice something to play and a name to be found by; groups
    // without clips would complete at the next frame.
    KfTest::MakeRecordingFacade(scene(), {clip});
    auto* sound = scene().CreateObject("Sound")->AddComponent<SoundManager>();
    Orvel::Time::SetTimeScale(0.0f); // the results screen may freeze the game; the jingle still comes
    sound->PlaySoundEffect(GD::eSoundEffect::LEVEL_COMPLETE);
    auto* facade = KorvaEngine::SoundFacade::_pInstance();
    Orvel::AudioSource* voice = facade->GetPlayingAudioSourceByClipName("jingle");
    ASSERT_NE(voice, nullptr);
    // The two runs end at 0.45 s and 0.55 s, on either side of the 0.5 s delay, while game time
    // stands still.
    RunFor(0.45f, 0.05f);
    EXPECT_FALSE(voice->IsPlaying()) << "still waiting at 0.45 s";
    RunFor(0.1f, 0.05f);
    EXPECT_TRUE(voice->IsPlaying()) << "started by 0.55 s";
    Orvel::Time::SetTimeScale(1.0f);
}

TEST_F(SoundManagerTest, WithoutAFacadeEffectsAreSilentWithOneWarning)
{
    auto* sound = scene().CreateObject("Sound")->AddComponent<SoundManager>();
    // Capturing begins once the manager exists, so the count covers just the two effects; the
    // second must not warn again.
    KfTest::LogCapture log;
    sound->PlaySoundEffect(GD::eSoundEffect::PICKUP);
    sound->PlaySoundEffect(GD::eSoundEffect::SHOOT);
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1) << log.Dump();
}

TEST_F(SoundManagerTest, TheMuteFlagMutesBothMusicTracks)
{
    KfTest::RecordingSoundFacade* facade = KfTest::MakeRecordingFacade(scene());
    // The flag is set on the global defines, not on the facade, and must still reach the facade
    // and both of its sources.
    GD::_pIsMute(true);
    EXPECT_TRUE(facade->_pMusicMuted());
    EXPECT_TRUE(facade->_pMusicSource1()->Mute());
    EXPECT_TRUE(facade->_pMusicSource2()->Mute());
    GD::_pIsMute(false);
    EXPECT_FALSE(facade->_pMusicMuted());
}
} // namespace

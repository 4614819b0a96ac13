// Spawn behaviours: what a second play of a group that is playing does.

#include "tests/sound/SoundFixture.h"

#include "sound/SoundSpawnBehaviours.h"

#include <gtest/gtest.h>

namespace
{
using namespace SoundTest;

struct BehaviourCase
{
    const char* behaviour;
    int plays;
    int voicesUsed;
    float volume; // of the first voice afterwards
    float pitch;
    bool restarted; // the first voice was started again by the later plays
};

TEST_F(SoundFixture, ASecondPlayOfAPlayingGroupDoesWhatItsBehaviourSays)
{
    const BehaviourCase cases[] = {
        {"SoundSpawnBehaviourBase", 2, 2, 0.5f, 1.0f, false},
        {"SoundSpawnBehaviourRetrigger", 2, 1, 0.5f, 1.0f, true},
        {"SoundSpawnBehaviourIncreaseExistingVolume", 3, 1, 0.7f, 1.0f, false},
        {"SoundSpawnBehaviourIncreasePitch", 2, 1, 0.5f, 1.1f, false},
    };
    Info hum = Effect("Hum", 4.0f);
    hum.volume = 0.5f;
    MakeFacade({hum});
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.behaviour);
        Orvel::AudioSource* first = OneShot("Hum", 0.0f, nullptr, std::nullopt, c.behaviour);
        ASSERT_NE(first, nullptr);
        Run(1.0f);
        const float before = first->Time();
        for (int i = 1; i < c.plays; ++i)
            EXPECT_NE(OneShot("Hum", 0.0f, nullptr, std::nullopt, c.behaviour), nullptr);
        EXPECT_EQ(OneShots()._pUsedCount(), c.voicesUsed);
        EXPECT_NEAR(first->Volume(), c.volume, 1e-5f);
        EXPECT_NEAR(first->Pitch(), c.pitch, 1e-5f);
        EXPECT_TRUE(first->IsPlaying());
        EXPECT_EQ(first->Time() < before, c.restarted) << "time " << first->Time() << " was " << before;
        OneShots().StopAll();
        Step(2, DT); // a voice that moves into a returned one's place is visited next frame
        ASSERT_EQ(OneShots()._pUsedCount(), 0);
    }
}

/// Changes the group's voice in use, and never takes a voice.
class OnlyModify : public KorvaEngine::SoundSpawnBehaviourBase
{
public:
    std::string_view _pBehaviourName() const override { return "OnlyModify"; }
    CREATION_BEHAVIOUR _pCreationBehaviour() const override { return CREATION_BEHAVIOUR::ALWAYS_MODIFY; }
    bool _pRetrigger() const override { return false; }
    void OnSoundContinue(Orvel::AudioSource&) override { ++continued; }
    int continued = 0;
};

TEST_F(SoundFixture, AModifyingBehaviourPlaysNothingWithoutAVoiceAndSkipsFinishedOnes)
{
    auto modify = std::make_shared<OnlyModify>();
    MakeFacade({Effect("Blip", 0.125f)});
    KorvaEngine::SoundSpawnBehaviourBase::Register(modify);
    EXPECT_EQ(OneShot("Blip", 0.0f, nullptr, std::nullopt, "OnlyModify"), nullptr) << "none in use";

    Orvel::AudioSource* first = OneShot("Blip");
    ASSERT_NE(first, nullptr);
    // Run until the clip has ended but its voice has not been returned yet (that happens next frame).
    for (int i = 0; i < 16 && first->IsPlaying(); ++i)
        Step(1, DT);
    ASSERT_FALSE(first->IsPlaying());
    ASSERT_EQ(OneShots()._pUsedCount(), 1) << "finished but still in use";

    EXPECT_EQ(OneShot("Blip", 0.0f, nullptr, std::nullopt, "OnlyModify"), nullptr)
        << "a finished voice is not reported as continued";
    EXPECT_EQ(modify->continued, 0);
    Orvel::AudioSource* again =
        OneShot("Blip", 0.0f, nullptr, std::nullopt, "SoundSpawnBehaviourIncreasePitch");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsPlaying()) << "a fresh voice instead of the finished one";
    EXPECT_FLOAT_EQ(again->Pitch(), 1.0f);
}

TEST_F(SoundFixture, AnUnknownBehaviourOrGroupPlaysNothingWithAnError)
{
    MakeFacade({Effect("Blip")});
    KfTest::LogCapture log;
    EXPECT_EQ(OneShot("Blip", 0.0f, nullptr, std::nullopt, "NoSuchBehaviour"), nullptr);
    EXPECT_EQ(OneShot("NoSuchGroup"), nullptr);
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 2) << log.Dump();
    EXPECT_EQ(OneShots()._pUsedCount(), 0);
}
} // namespace

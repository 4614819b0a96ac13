// The voice pool: taking over by priority, the order of the in-use list, delayed starts on the real clock,
// stops and completion.

#include "tests/sound/SoundFixture.h"

#include <gtest/gtest.h>

namespace
{
using namespace SoundTest;

// One full pool and one request to it.
struct TakeOverCase
{
    const char* name;
    std::vector<int> holding; // priorities of the voices playing, in the order they were taken
    int asked;
    int expectedPlace; // place in the in-use list of the voice taken over; -1 for none
};

TEST_F(SoundFixture, AFullPoolGivesTheVoiceOfLowestPriorityBelowTheRequestOrNone)
{
    // A voice can be taken over only if its priority is strictly below the request's. For {5, 3,
    // 3} asked with 4, both threes qualify and the one taken first, at place 1, goes; for {3, 5}
    // asked with 3, none is lower and the request gets nothing.
    const TakeOverCase cases[] = {
        {"equal priorities never take over", {5, 5}, 5, -1},
        {"the lower of the two is taken", {3, 5}, 7, 0},
        {"the lower is taken wherever it is", {5, 3}, 7, 1},
        {"among equals the first taken", {5, 3, 3}, 4, 1},
        {"nothing lower than the request", {3, 5}, 3, -1},
    };
    int run = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The facade of the previous case is removed first, so its voices and pools play no part
        // in this one.
        if (facade)
            scene().DestroyImmediate(&facade->gameObject());
        std::vector<Info> groups;
        for (std::size_t i = 0; i < c.holding.size(); ++i)
            groups.push_back(Effect("held" + std::to_string(i), 5.0f, c.holding[i]));
        groups.push_back(Effect("asking", 5.0f, c.asked));
        const std::string mixerName = "Sound" + std::to_string(++run);
        mixer = MakeMixer(audio->Audio(), mixerName);
        // The groups were made before this case's mixer, so their channel has to be looked up
        // again in the new one.
        for (auto& g : groups)
            g.mixer = mixer->FindGroup("Effects");
        // The pool has exactly as many voices as are held, so the request finds no free one and
        // must take over or fail.
        MakeFacade(groups, {}, static_cast<int>(c.holding.size()));

        // Counts the completions of each held voice, by the order in which it was taken.
        std::vector<int> completed(c.holding.size(), 0);
        for (std::size_t i = 0; i < c.holding.size(); ++i)
            ASSERT_NE(
                OneShot("held" + std::to_string(i), 0.0f, [&completed, i](const Info&) { ++completed[i]; }),
                nullptr);
        // Noted before the request, so that afterwards the same element can be recognised at the
        // same place.
        KorvaEngine::SoundFacadePooledElement* victim =
            c.expectedPlace >= 0 ? OneShots().UsedElement(c.expectedPlace) : nullptr;

        Orvel::AudioSource* got = OneShot("asking");
        if (c.expectedPlace < 0)
        {
            EXPECT_EQ(got, nullptr);
            continue;
        }
        ASSERT_EQ(got, victim->_pAudioSource());
        EXPECT_EQ(OneShots().UsedElement(c.expectedPlace), victim) << "the voice keeps its place";
        EXPECT_EQ(victim->_pSoundEffectInfo()->soundGroupName, "asking");
        EXPECT_TRUE(got->IsPlaying());
        // Longer than the five-second clips, so both the taken voice's new sound and the other
        // held ones have ended by now.
        Run(6.0f);
        EXPECT_EQ(completed[static_cast<std::size_t>(c.expectedPlace)], 0)
            << "the requester of a voice taken over is never told of its end";
    }
}

TEST_F(SoundFixture, ReturningAVoiceClosesTheGapInOrderAndReportsNameTheVoices)
{
    Orvel::GameObject* parent = scene().CreateObject("Parent");
    // Built directly, without a facade, so that the order of its lists can be checked alone.
    KorvaEngine::SoundFacadePool pool(32, "OneShot", *parent);
    std::string expected = "Unused Elements\n";
    for (int i = 0; i < 32; ++i)
        expected += "OneShotSFXPool" + std::to_string(i) + "\n";
    expected += "\n\nUsed Elements\n";
    EXPECT_EQ(pool.ReportPools(), expected);

    auto* a = pool.GetFreeElement(0);
    auto* b = pool.GetFreeElement(0);
    auto* c = pool.GetFreeElement(0);
    // The idle voices form a stack filled from 0 to 31, so 31 lies on top.
    EXPECT_EQ(a->Name(), "OneShotSFXPool31") << "the highest index is handed out first";
    pool.ReturnToPool(a);
    ASSERT_EQ(pool._pUsedCount(), 2);
    // Removing the first voice moves the others down one place and keeps their order; a place past
    // the end gives null.
    EXPECT_EQ(pool.UsedElement(0), b);
    EXPECT_EQ(pool.UsedElement(1), c);
    EXPECT_EQ(pool.UsedElement(2), nullptr);

    // Returning a voice twice changes nothing. A second entry in the idle stack would let two
    // requests share one voice; the counts stay at 2 used and 30 idle, which adds up to 32.
    pool.ReturnToPool(a); // not in use any more
    EXPECT_EQ(pool._pUsedCount(), 2);
    EXPECT_EQ(pool._pUnusedCount(), 30);
    EXPECT_EQ(pool.GetFreeElement(0), a) << "the last returned is the next handed out";
}

TEST_F(SoundFixture, ANegativePoolSizeGivesAnEmptyPoolWithAnError)
{
    KfTest::LogCapture log;
    // Both pool sizes are negative, which gives one error for each pool.
    MakeFacade({Effect("Ping")}, {}, -4, -1);
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 2) << log.Dump();
    EXPECT_EQ(OneShots()._pPoolSize(), 0);
    EXPECT_EQ(OneShot("Ping"), nullptr);
    EXPECT_EQ(facade->PlayLoopingSFX("Ping"), nullptr);
    EXPECT_TRUE(log.Contains("No free elements!"));
}

TEST_F(SoundFixture, ADelayedVoiceStartsOnTheRealClockWhateverTheTimeScale)
{
    MakeFacade({Effect("Ping", 1.0f)});
    Orvel::Time::SetTimeScale(0.0f);
    Orvel::AudioSource* source = OneShot("Ping", 0.5f);
    ASSERT_NE(source, nullptr) << "the source is handed back at once";
    EXPECT_FALSE(source->IsPlaying());
    // The checks stand on either side of the 0.5 s delay: 0.4375 s is just before it, and 0.4375 +
    // 0.125 = 0.5625 s just after.
    Run(0.4375f);
    EXPECT_FALSE(source->IsPlaying()) << "not yet at 0.4375 s";
    Run(0.125f);
    EXPECT_TRUE(source->IsPlaying()) << "started by 0.5625 s";
}

TEST_F(SoundFixture, AVoiceStoppedBeforeItsStartNeverPlaysAndCompletesNextFrame)
{
    MakeFacade({Effect("Hum", 1.0f)});
    int completed = 0;
    Orvel::AudioSource* source = facade->PlayLoopingSFX("Hum", 0.5f, [&](const Info&) { ++completed; });
    ASSERT_NE(source, nullptr);
    // The voice is still waiting for its start at 0.5 s. The stop cancels that start, but the
    // requester is still told of the end, once, in the next frame.
    facade->StopLoopingAudioByAudioSource(source);
    Step(1, DT);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Loops()._pUsedCount(), 0);
    // Runs well past the start time that was cancelled.
    Run(1.0f);
    EXPECT_FALSE(source->IsPlaying()) << "a stopped pending voice never starts";
}

TEST_F(SoundFixture, ACompletionThatPlaysItsGroupAgainKeepsTheNewVoiceInUse)
{
    // With a single voice in the pool, the replay can succeed only by using the voice that has
    // just ended. It must therefore be free before its completion action runs, and must not be
    // returned again afterwards.
    MakeFacade({Effect("Blip", 0.3f)}, {}, 1);
    int played = 0;
    // The action names itself to play the group again, so it is a declared std::function; the
    // counter stops it after the second completion.
    std::function<void(const Info&)> again = [&](const Info&)
    {
        if (++played < 2)
            OneShot("Blip", 0.0f, again);
    };
    ASSERT_NE(OneShot("Blip", 0.0f, again), nullptr);
    Run(0.375f); // ends by 0.3125 s, completes in the next frame
    ASSERT_EQ(played, 1) << "the first voice has finished and its action played the group again";
    EXPECT_EQ(OneShots()._pUsedCount(), 1) << "the replayed voice is in use, not back in the idle stack";
    EXPECT_TRUE(OneShots().UsedElement(0)->_pAudioSource()->IsPlaying());
    Run(0.5f);
    EXPECT_EQ(played, 2);
    EXPECT_EQ(OneShots()._pUsedCount(), 0);
}

TEST_F(SoundFixture, AVoiceFollowsItsTargetAfterTheFrameUpdates)
{
    MakeFacade({Effect("Hum", 5.0f)});
    Orvel::GameObject* target = scene().CreateObject("Target");
    target->transform().SetPosition({1, 2, 3});
    Orvel::AudioSource* source = facade->PlayLoopingSFX("Hum", target);
    ASSERT_NE(source, nullptr);
    // The voice is already at its target before any frame has run, so the sound does not begin in
    // the wrong place.
    EXPECT_EQ(source->transform().Position(), glm::vec3(1, 2, 3));
    target->transform().SetPosition({4, 5, 6});
    Step(1, DT);
    EXPECT_EQ(source->transform().Position(), glm::vec3(4, 5, 6));

    Orvel::AudioSource* still = facade->PlayLoopingSFX("Hum", glm::vec3(7, 8, 9));
    // Null selects the voices that follow no object, such as the one at a fixed point; it does not
    // mean all voices.
    facade->StopAllLoopingAudioByTrackedTransform(nullptr);
    Step(1, DT);
    EXPECT_FALSE(still->IsPlaying()) << "stopping the voices that follow nothing";
    EXPECT_TRUE(source->IsPlaying());
    facade->StopAllLoopingAudioByTrackedTransform(target);
    // The stop ends the sound at once or in the next frame, and the voice goes back to its pool as
    // frames run, hence more than one step.
    Step(2, DT);
    EXPECT_EQ(Loops()._pUsedCount(), 0);
}
} // namespace

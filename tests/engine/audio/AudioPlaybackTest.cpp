// Playback timing on the headless device: voices advance by the main thread's unscaled frame time.

#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioEngine.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
using namespace AudioTest;
using Orvel::AudioEmitter;
using Orvel::AudioEngine;

// Playback is only checked between frames, so a measured end can land up to about a frame away
// from the exact time; the tolerances of FRAME * 1.5f allow for that.
constexpr float FRAME = 0.01f;
// Elapsed times start at zero and only grow, so no real result can equal this negative value and
// an exact comparison is enough.
constexpr float NEVER = -1.0f;

// Gives each test its own engine. Emitters are locals of the test body, so they are destroyed
// before the engine member they refer to.
class HeadlessPlayback : public ::testing::Test
{
protected:
    /// Steps the engine in frames of FRAME until the emitter stops playing; returns the seconds that
    /// took, or NEVER when it still plays after `limit`.
    float RunUntilStopped(AudioEmitter& emitter, float limit)
    {
        float elapsed = 0.0f;
        while (elapsed < limit)
        {
            // The update comes before the check, so a sound that ends in its first frame reports
            // FRAME rather than zero. The caller must have started the emitter already.
            engine.Update(FRAME);
            elapsed += FRAME;
            if (!emitter.IsPlaying())
                return elapsed;
        }
        return NEVER;
    }

    AudioEngine engine{Headless()};
};

struct TimingCase
{
    // Becomes the suffix of the generated test name, so it may hold only letters, digits and
    // underscores and must be unique in the list.
    const char* name;
    float clipSeconds;
    int clipRate;
    float pitch;
    float delay;
    bool loop;
    // Seconds from the play call, worked out as delay + clipSeconds / pitch: 0.5 / 2 gives 0.25,
    // and 0.3 + 0.5 gives 0.8. Looping and zero pitch have no end and use NEVER.
    float expectedEnd;
};
void PrintTo(const TimingCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlaybackTiming : public HeadlessPlayback, public ::testing::WithParamInterface<TimingCase>
{
};

TEST_P(PlaybackTiming, StopsPlayingWhenTheClipWouldHaveEnded)
{
    const TimingCase& c = GetParam();
    AudioEmitter emitter(engine);
    // The rate changes the number of samples but not the duration: half a second is 24000 frames
    // at RATE and 11025 at 22050, and both must end at 0.5 s.
    emitter.SetClip(Constant(c.clipSeconds, 0.5f, c.clipRate));
    emitter.SetPitch(c.pitch);
    emitter.SetLoop(c.loop);
    // A zero delay takes the plain Play path, so both ways of starting a sound are covered by the
    // one table.
    ASSERT_TRUE(c.delay > 0.0f ? emitter.PlayDelayed(c.delay) : emitter.Play());
    EXPECT_TRUE(emitter.IsPlaying());

    // The limit is well past the longest finite end in the table, 1.0 s, so reaching it means the
    // sound is not going to stop by itself.
    const float ended = RunUntilStopped(emitter, 3.0f);
    if (c.expectedEnd == NEVER)
    {
        EXPECT_EQ(ended, NEVER);
        // The position must stay inside the clip even after three seconds, whether the voice
        // wrapped around several times or was held in place by zero pitch.
        EXPECT_GE(emitter.Time(), 0.0f);
        EXPECT_LT(emitter.Time(), c.clipSeconds);
    }
    else
    {
        EXPECT_NEAR(ended, c.expectedEnd, FRAME * 1.5f);
        EXPECT_EQ(engine.VoicesInUse(), 0); // the voice went back to the engine
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaybackTiming,
    ::testing::Values(TimingCase{"plain", 0.5f, RATE, 1.0f, 0.0f, false, 0.5f},
                      TimingCase{"pitch2_half_the_time", 0.5f, RATE, 2.0f, 0.0f, false, 0.25f},
                      TimingCase{"pitch_half_twice_the_time", 0.5f, RATE, 0.5f, 0.0f, false, 1.0f},
                      TimingCase{"delayed_starts_late", 0.5f, RATE, 1.0f, 0.3f, false, 0.8f},
                      TimingCase{"clip_at_another_rate", 0.5f, 22050, 1.0f, 0.0f, false, 0.5f},
                      TimingCase{"loop_keeps_playing", 0.5f, RATE, 1.0f, 0.0f, true, NEVER},
                      TimingCase{"pitch0_holds", 0.5f, RATE, 0.0f, 0.0f, false, NEVER}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeadlessPlayback, TimeFollowsTheUnscaledClockAndWrapsWhenLooping)
{
    AudioEmitter emitter(engine);
    emitter.SetClip(Constant(0.5f));
    emitter.SetLoop(true);
    emitter.Play();
    EXPECT_FLOAT_EQ(emitter.Time(), 0.0f);
    engine.Update(0.2f);
    EXPECT_NEAR(emitter.Time(), 0.2f, 1e-4f);
    // 0.2 + 0.5 is 0.7, which wraps past the 0.5 s end back to 0.2.
    engine.Update(0.5f);
    EXPECT_NEAR(emitter.Time(), 0.2f, 1e-4f);
    emitter.SetLoop(false);
    // With looping off the voice goes from 0.2 to 0.49, just short of the end. The next 0.02
    // crosses it, and a finished emitter reports time zero.
    engine.Update(0.29f);
    EXPECT_TRUE(emitter.IsPlaying());
    engine.Update(0.02f);
    EXPECT_FALSE(emitter.IsPlaying());
    EXPECT_FLOAT_EQ(emitter.Time(), 0.0f);
}

TEST_F(HeadlessPlayback, PauseHoldsTheSoundAndUnpauseResumesIt)
{
    AudioEmitter emitter(engine);
    emitter.SetClip(Constant(0.5f));
    emitter.Play();
    engine.Update(0.2f);
    emitter.Pause();
    EXPECT_FALSE(emitter.IsPlaying());
    EXPECT_TRUE(emitter.IsPaused());
    // Far longer than the 0.3 s left in the clip, so a pause that let time through would end the
    // sound here.
    engine.Update(2.0f);
    EXPECT_NEAR(emitter.Time(), 0.2f, 1e-4f);
    emitter.UnPause();
    EXPECT_TRUE(emitter.IsPlaying());
    // The count starts at the resume, so only the unplayed part remains: 0.5 - 0.2 = 0.3.
    EXPECT_NEAR(RunUntilStopped(emitter, 1.0f), 0.3f, FRAME * 1.5f);
}

TEST_F(HeadlessPlayback, ListenerPauseHoldsEveryVoiceButKeepsThemPlaying)
{
    AudioEmitter a(engine);
    AudioEmitter b(engine);
    a.SetClip(Constant(0.3f));
    b.SetClip(Constant(0.6f));
    a.Play();
    b.Play();
    engine.Update(0.1f);
    engine.SetListenerPaused(true);
    engine.Update(5.0f);
    // Unlike a pause on the emitter itself, a listener pause leaves IsPlaying true while the
    // position stands still.
    EXPECT_TRUE(a.IsPlaying());
    EXPECT_TRUE(b.IsPlaying());
    EXPECT_NEAR(b.Time(), 0.1f, 1e-4f);
    engine.SetListenerPaused(false);
    // Both voices move from 0.1 to 0.31, which is past the end of the 0.3 s clip but only about
    // halfway through the 0.6 s one.
    engine.Update(0.21f);
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_TRUE(b.IsPlaying());
}

TEST_F(HeadlessPlayback, StopEndsAtOnceAndPlayRestartsFromTheBeginning)
{
    AudioEmitter emitter(engine);
    emitter.SetClip(Constant(0.5f));
    emitter.Play();
    engine.Update(0.3f);
    emitter.Play(); // restart
    EXPECT_FLOAT_EQ(emitter.Time(), 0.0f);
    // A full 0.5 s from the restart; had the second Play merely carried on, only 0.2 s would be
    // left.
    EXPECT_NEAR(RunUntilStopped(emitter, 1.0f), 0.5f, FRAME * 1.5f);

    // Stopping during the delay must cancel the pending start as well, and leave no voice reserved
    // after the next frame.
    emitter.PlayDelayed(1.0f);
    emitter.Stop();
    EXPECT_FALSE(emitter.IsPlaying());
    engine.Update(FRAME);
    EXPECT_EQ(engine.VoicesInUse(), 0);
}

TEST_F(HeadlessPlayback, SetTimeWhileStoppedChoosesWhereTheNextPlayStarts)
{
    AudioEmitter emitter(engine);
    emitter.SetClip(Constant(0.5f));
    // Starting at 0.4 leaves 0.1 of the 0.5 s clip to play.
    emitter.SetTime(0.4f);
    EXPECT_FLOAT_EQ(emitter.Time(), 0.4f);
    emitter.Play();
    EXPECT_NEAR(emitter.Time(), 0.4f, 1e-5f); // before the mixer has seen the play
    EXPECT_NEAR(RunUntilStopped(emitter, 1.0f), 0.1f, FRAME * 1.5f);

    emitter.Play();
    engine.Update(0.1f);
    emitter.SetTime(0.45f); // seek while playing
    EXPECT_NEAR(emitter.Time(), 0.45f, 1e-5f);
    EXPECT_NEAR(RunUntilStopped(emitter, 1.0f), 0.05f, FRAME * 1.5f);
}

TEST_F(HeadlessPlayback, ReplacingTheClipKeepsTheCurrentSoundUntilTheNextPlay)
{
    AudioEmitter emitter(engine);
    emitter.SetClip(Constant(0.5f));
    emitter.Play();
    engine.Update(0.1f);
    // The sounding voice still ends on the old length, 0.5 - 0.1 = 0.4 s from here; the 2 s clip
    // is heard only after the next Play.
    emitter.SetClip(Constant(2.0f)); // the old clip's last owner is now the voice
    EXPECT_NEAR(RunUntilStopped(emitter, 3.0f), 0.4f, FRAME * 1.5f);
    emitter.Play();
    EXPECT_NEAR(RunUntilStopped(emitter, 3.0f), 2.0f, FRAME * 1.5f);
}

TEST_F(HeadlessPlayback, EmptyClipEndsOnTheNextFrame)
{
    AudioEmitter emitter(engine);
    // A clip with no samples is still a clip, so Play succeeds and takes a voice, and the first
    // update finds it already finished.
    emitter.SetClip(Orvel::AudioClip::FromSamples("silence", {}, 1, RATE));
    ASSERT_TRUE(emitter.Play());
    EXPECT_NEAR(RunUntilStopped(emitter, 1.0f), FRAME, 1e-6f);
}

TEST(AudioEngineVoices, PlayWithoutAClipOrAFreeVoiceFailsWithAWarning)
{
    AudioEngine::Settings settings = Headless();
    // Two voices for three emitters, so the third play has none left to take.
    settings.voiceCount = 2;
    AudioEngine engine(settings);
    AudioEmitter a(engine);
    AudioEmitter b(engine);
    AudioEmitter c(engine);
    KfTest::LogCapture log;
    EXPECT_FALSE(a.Play());
    // Warnings are counted over the whole test: one for the missing clip here, and a second below
    // for the missing voice.
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1) << log.Dump();

    for (AudioEmitter* e : {&a, &b, &c})
        e->SetClip(Constant(0.5f));
    EXPECT_TRUE(a.Play());
    EXPECT_TRUE(b.Play());
    EXPECT_FALSE(c.Play());
    EXPECT_FALSE(c.IsPlaying());
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 2) << log.Dump();

    // A stopped voice is free again for the next play, even before the next frame.
    a.Stop();
    EXPECT_TRUE(c.Play());
    EXPECT_TRUE(b.IsPlaying());
    EXPECT_TRUE(c.IsPlaying());
}

TEST(AudioEngineVoices, DestroyingAPlayingEmitterReturnsItsVoice)
{
    AudioEngine engine(Headless());
    {
        // The inner scope destroys the emitter while nearly the whole clip is unplayed, so the
        // voice can only come back through the destructor, not by reaching its end.
        AudioEmitter emitter(engine);
        emitter.SetClip(Constant(1.0f));
        emitter.Play();
        EXPECT_EQ(engine.VoicesInUse(), 1);
    }
    engine.Update(FRAME);
    EXPECT_EQ(engine.VoicesInUse(), 0);
}

TEST(AudioEngineVoices, BadFrameTimesAdvanceNothing)
{
    AudioEngine engine(Headless());
    AudioEmitter emitter(engine);
    emitter.SetClip(Constant(0.5f));
    emitter.Play();
    // All four values go to the same playing voice. An infinite step let through would run it past
    // its end, and a NaN would spoil the position for good.
    for (float dt :
         {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        engine.Update(dt);
    EXPECT_TRUE(emitter.IsPlaying());
    EXPECT_FLOAT_EQ(emitter.Time(), 0.0f);
}
} // namespace

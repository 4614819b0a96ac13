// Music: switching and cross-fading the two tracks through "Music1Volume" and "Music2Volume".

#include "tests/sound/SoundFixture.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace
{
using namespace SoundTest;
using State = KorvaEngine::SoundFacade::EMUSIC_STATE;

class MusicTest : public SoundFixture
{
protected:
    MusicTest() { MakeFacade({}, {Music("Calm"), Music("Tense")}); }
    KorvaEngine::SoundFacadeMusicInfo Music(const std::string& name)
    {
        KorvaEngine::SoundFacadeMusicInfo info;
        info.musicGroupName = name;
        // Thirty seconds outlast the runs in these tests, so a source that stops was stopped by
        // the facade and did not simply reach its end.
        info.audioClips = {Clip(name, 30.0f)};
        info.volume = 0.6f;
        return info;
    }
    // Takes track 1 or 2 and gives its mixer level in decibels, from -80 (silent) to 0 (full). The
    // group's own volume of 0.6 sits on the source and does not show here.
    float Db(int track) const { return facade->GetMusicVolumeDb(track); }
};

TEST_F(MusicTest, ACrossFadeFollowsTheCircleCurvesAndLandsExactly)
{
    EXPECT_EQ(Db(1), -80.0f);
    EXPECT_EQ(Db(2), -80.0f);
    facade->PlayMusic("Calm", 2.0f);
    EXPECT_TRUE(facade->_pMusicSource1()->IsPlaying());
    EXPECT_FLOAT_EQ(facade->_pMusicSource1()->Volume(), 0.6f);
    Run(1.0f);
    // At t = 0.5 the ease-out circle gives sqrt(1 - 0.5 * 0.5) = 0.866, so the level is -80 +
    // 69.28 = -10.72 dB.
    EXPECT_NEAR(Db(1), -80.0f + 80.0f * std::sqrt(0.75f), 1e-3f) << "half way up the ease-out curve";
    EXPECT_EQ(Db(2), -80.0f);
    Run(1.0f);
    EXPECT_EQ(Db(1), 0.0f);
    EXPECT_EQ(Db(2), -80.0f);
    EXPECT_FALSE(facade->_pIsMusicFading());

    // From track 1 to track 2, with the game frozen: the fade runs on the real clock.
    Orvel::Time::SetTimeScale(0.0f);
    facade->PlayMusic("Tense", 2.0f);
    EXPECT_EQ(facade->_pCurrentMusicState(), State::TRACK2);
    Run(1.0f);
    // The ease-in circle gives 1 - 0.866 = 0.134 at half time, so the falling track is at -10.72
    // dB too: both tracks are equally loud in the middle of the fade.
    EXPECT_NEAR(Db(1), -80.0f * (1.0f - std::sqrt(0.75f)), 1e-3f) << "the falling track eases in";
    EXPECT_NEAR(Db(2), -80.0f + 80.0f * std::sqrt(0.75f), 1e-3f);
    Run(1.0f);
    // The ends are compared exactly, because a finished fade sets its target values and leaves no
    // rounding behind.
    EXPECT_EQ(Db(1), -80.0f);
    EXPECT_EQ(Db(2), 0.0f);
    EXPECT_FALSE(facade->_pMusicSource1()->IsPlaying()) << "the old track stops at the end";
    EXPECT_TRUE(facade->_pMusicSource2()->IsPlaying());
}

TEST_F(MusicTest, AFadeTimeOfZeroOrLessOrNotANumberSwitchesAtOnce)
{
    // Infinity belongs with these values: it switches at once and does not start a fade without
    // end. Each pass ends with no music, so the next one starts from the same state.
    for (float time :
         {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        SCOPED_TRACE(time);
        facade->PlayMusic("Calm", time, true);
        EXPECT_FALSE(facade->_pIsMusicFading());
        const int track = facade->_pCurrentMusicState() == State::TRACK1 ? 1 : 2;
        EXPECT_EQ(Db(track), 0.0f);
        // 3 - track names the other track: 2 for 1, and 1 for 2.
        EXPECT_EQ(Db(3 - track), -80.0f);
        facade->FadeMusicOut(time);
        EXPECT_FALSE(facade->_pIsMusicFading());
        EXPECT_EQ(facade->_pCurrentMusicState(), State::NONE);
        EXPECT_EQ(facade->_pCurrentMusicGroup(), nullptr);
        EXPECT_FALSE(facade->_pMusicSource1()->IsPlaying());
        EXPECT_FALSE(facade->_pMusicSource2()->IsPlaying());
        // The sources stop within the call, but the levels are checked only after a frame has run.
        Step(1, DT);
        EXPECT_EQ(Db(1), -80.0f);
        EXPECT_EQ(Db(2), -80.0f);
    }
}

TEST_F(MusicTest, TheCurrentGroupDoesNotRestartAndAFadeOutOfItStillEnds)
{
    facade->PlayMusic("Calm");
    Run(0.5f);
    const float at = facade->_pMusicSource1()->Time();
    facade->PlayMusic("Calm");
    EXPECT_GE(facade->_pMusicSource1()->Time(), at) << "not restarted";
    facade->FadeMusicOut(1.0f);
    // Calm is still the current group while it fades out, so this call is ignored and does not
    // rescue it: the fade-out ends after its second with no music.
    facade->PlayMusic("Calm", 1.0f);
    Run(1.0f);
    EXPECT_EQ(facade->_pCurrentMusicState(), State::NONE);
    EXPECT_EQ(facade->_pCurrentMusicGroup(), nullptr);
    EXPECT_FALSE(facade->_pMusicSource1()->IsPlaying());
    EXPECT_EQ(Db(1), -80.0f);

    KfTest::LogCapture log;
    // An unknown name is reported once and leaves the state as it was.
    facade->PlayMusic("NoSuchMusic");
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 1);
    EXPECT_EQ(facade->_pCurrentMusicState(), State::NONE);
}

TEST_F(MusicTest, AnImmediateSwitchDuringAFadeLetsTheFadeCarryOnToTheNewTargets)
{
    facade->PlayMusic("Calm", 2.0f);
    Run(1.0f);
    // Half of the two-second fade towards track 1 has passed. The switch changes the targets but
    // not the running fade, so its remaining second brings track 1 down and track 2 up.
    facade->PlayMusic("Tense"); // at once: to track 2
    EXPECT_EQ(facade->_pCurrentMusicState(), State::TRACK2);
    EXPECT_TRUE(facade->_pIsMusicFading());
    Run(1.0f);
    EXPECT_EQ(Db(1), -80.0f);
    EXPECT_EQ(Db(2), 0.0f);
    EXPECT_FALSE(facade->_pMusicSource1()->IsPlaying());
    EXPECT_TRUE(facade->_pMusicSource2()->IsPlaying());
}

TEST_F(MusicTest, MutingTheMusicMutesBothTracksAndLastsAcrossSwitches)
{
    // Set before either track has played, so both later calls must leave the flag in place. Calm
    // uses track 1 and Tense track 2, which brings both sources into play.
    facade->_pMusicMuted(true);
    facade->PlayMusic("Calm");
    facade->PlayMusic("Tense", 1.0f);
    EXPECT_TRUE(facade->_pMusicMuted());
    EXPECT_TRUE(facade->_pMusicSource1()->Mute());
    EXPECT_TRUE(facade->_pMusicSource2()->Mute());
    facade->_pMusicMuted(false);
    EXPECT_FALSE(facade->_pMusicSource1()->Mute());
    EXPECT_FALSE(facade->_pMusicSource2()->Mute());
}
} // namespace

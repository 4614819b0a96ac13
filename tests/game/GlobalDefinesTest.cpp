/*
 * Checks the static helpers shared by the game: approximate comparison, sentinel values, parsing
 * of enum names, and the pause and mute flags. The helpers that only compute are tested without
 * any setup. The two flags reach into engine-wide state, namely the time scale, the listener
 * volume and the preferences, so their tests run in a fixture that opens a temporary preference
 * file and puts the flags back afterwards.
 */
#include "game/GlobalDefines.h"

#include "engine/audio/AudioListener.h"
#include "engine/platform/Prefs.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>

namespace
{
using GD = GameDefines::GlobalDefines;

struct ApproxCase
{
    float a, b, tolerance;
    bool expected;
};

TEST(GlobalDefinesTest, IsApproximatelyIsAStrictTestOnEachComponent)
{
    const ApproxCase cases[] = {
        {1.0f, 1.0f, 0.0f, false}, // strict: a tolerance of 0 is false even for equal values
        {1.0f, 1.05f, 0.1f, true},
        {1.0f, 1.5f, 0.5f, false}, // a difference equal to the tolerance fails
        {-2.0f, 2.0f, 5.0f, true},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(GD::IsApproximately(c.a, c.b, c.tolerance), c.expected) << c.a << " vs " << c.b;
        // Every row is repeated with vectors of three equal components, so the vector overload has
        // to agree with the scalar one.
        EXPECT_EQ(GD::IsApproximately(glm::vec3(c.a), glm::vec3(c.b), c.tolerance), c.expected);
    }
    EXPECT_FALSE(GD::IsApproximately(glm::vec3(0, 0, 0), glm::vec3(0, 0, 1), 0.5f)) << "one component fails";
    EXPECT_TRUE(GD::IsApproximately(glm::vec3(0, 0, 0), glm::vec3(0.1f, -0.1f, 0.2f), 0.5f));
}

TEST(GlobalDefinesTest, SentinelsAreRejectedExactlyAndNothingElse)
{
    EXPECT_FALSE(GD::IsValidFloat(98989896.0f));
    // The closest smaller float, 98989888, since floats of this size are 8 apart. A check with any
    // tolerance would reject it too.
    EXPECT_TRUE(GD::IsValidFloat(std::nextafter(98989896.0f, 0.0f))) << "exact comparison";
    EXPECT_TRUE(GD::IsValidFloat(0.0f));
    EXPECT_FALSE(GD::IsValidInt(9898989));
    EXPECT_TRUE(GD::IsValidInt(9898988));
    EXPECT_FALSE(GD::IsValidId(-1));
    EXPECT_TRUE(GD::IsValidId(0));
    EXPECT_FALSE(GD::IsValidIndex(-1));
    // The integer sentinel is an ordinary index; an index is rejected by -1 instead.
    EXPECT_TRUE(GD::IsValidIndex(9898989));
    EXPECT_FALSE(GD::IsValidString("INVALID"));
    EXPECT_TRUE(GD::IsValidString("invalid")) << "case matters";
    EXPECT_TRUE(GD::IsValidString(GD::EMPTY_STRING));
}

TEST(GlobalDefinesTest, ParseEnumIgnoresCase)
{
    EXPECT_EQ(GD::ParseEnum<GD::eGameState>("zone_complete"), GD::eGameState::ZONE_COMPLETE);
    EXPECT_EQ(GD::ParseEnum<GD::eGameState>("Title_Screen"), GD::eGameState::TITLE_SCREEN);
    EXPECT_EQ(GD::ParseEnum<GD::eBallState>("MOVING_LEVEL"), GD::eBallState::MOVING_LEVEL);
    EXPECT_EQ(GD::ParseEnum<GD::eBallType>("explosive"), GD::eBallType::EXPLOSIVE);
    EXPECT_EQ(GD::ParseEnum<GD::eSoundEffect>("Explosive_Ball"), GD::eSoundEffect::EXPLOSIVE_BALL);
}

TEST(GlobalDefinesTest, ParseEnumLogsTheValueAndEnumThenRethrows)
{
    KfTest::LogCapture log;
    EXPECT_THROW(GD::ParseEnum<GD::eBallType>("HEAVY"), std::invalid_argument);
    // Counted before the two parses at the end, which fail as well while the same capture is
    // active.
    ASSERT_EQ(log.Count(Orvel::LogType::Error), 1) << log.Dump();
    EXPECT_TRUE(
        log.Contains("GlobalDefines::ParseEnum - value passed is not a valid enum type. Value: HEAVY, "
                     "Enum: eBallType, Exeption: "))
        << log.Dump();
    EXPECT_THROW(GD::ParseEnum<GD::eGameState>(""), std::invalid_argument);
    EXPECT_THROW(GD::ParseEnum<GD::eGameState>("PLAYING "), std::invalid_argument) << "whole names only";
}

class GlobalFlagsTest : public KfTest::EngineFixture
{
protected:
    GlobalFlagsTest() { Orvel::Prefs::Open(_folder / "prefs.json"); }
    ~GlobalFlagsTest() override
    {
        // The flags are static and would leak into later tests. They are cleared while prefs.json
        // is still the open store, because the mute setter writes a preference. The store is then
        // pointed at another file.
        GD::_pIsPaused(false);
        GD::_pIsMute(false);
        Orvel::Prefs::Open(_folder / "closed.json");
    }
    // Built before the constructor body that uses its path, and destroyed after the destructor
    // body has reopened the store.
    KfTest::TempFolder _folder;
};

TEST_F(GlobalFlagsTest, PausingDrivesTheTimeScale)
{
    GD::_pIsPaused(true);
    EXPECT_TRUE(GD::_pIsPaused());
    EXPECT_EQ(Orvel::Time::timeScale(), 0.0f);
    GD::_pIsPaused(false);
    EXPECT_EQ(Orvel::Time::timeScale(), 1.0f);
}

TEST_F(GlobalFlagsTest, MuteWritesTheSoundPreferenceWithoutFlushing)
{
    GD::_pIsMute(true);
    EXPECT_TRUE(GD::_pIsMute());
    // The fallback of -1 shows up if the key was never written; muted is stored as 0 and audible
    // as 1.
    EXPECT_EQ(Orvel::Prefs::GetInt("sound", -1), 0);
    EXPECT_EQ(Orvel::AudioListener::Volume(), 0.0f);
    // A volume that is neither 0 nor 1, so restoring the previous value would give 0.3 and fail.
    Orvel::AudioListener::SetVolume(0.3f);
    GD::_pIsMute(false);
    EXPECT_EQ(Orvel::Prefs::GetInt("sound", -1), 1);
    EXPECT_EQ(Orvel::AudioListener::Volume(), 1.0f) << "restored to full whatever it was";
    EXPECT_TRUE(Orvel::Prefs::Store().IsDirty()) << "written, not flushed";
    EXPECT_FALSE(std::filesystem::exists(_folder / "prefs.json"));
}
} // namespace

/*
 * Checks the process-wide quality level: the finest one is in force at the start, particle budgets
 * do not shrink towards finer levels, and an index outside the table is refused with one warning.
 * Both tests act through static calls, so the fixture's destructor is what keeps a lowered level
 * out of the test that follows.
 */
#include "engine/render/QualitySettings.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The level is process-wide: every test puts the finest one back.
class QualitySettingsTest : public ::testing::Test
{
protected:
    ~QualitySettingsTest() override { Orvel::QualitySettings::SetQualityLevel(_finest); }
    const int _finest = Orvel::QualitySettings::LevelCount() - 1;
};

TEST_F(QualitySettingsTest, StartsAtTheFinestLevelWhichDrawsEverything)
{
    using Orvel::QualitySettings;
    // With a single level the budget loop below would compare nothing.
    ASSERT_GE(QualitySettings::LevelCount(), 2);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), _finest);
    EXPECT_TRUE(QualitySettings::Current().fog);
    // Cheaper levels draw no more particles than finer ones.
    for (int i = 1; i < QualitySettings::LevelCount(); ++i)
        EXPECT_LE(QualitySettings::Levels()[i - 1].particleBudget,
                  QualitySettings::Levels()[i].particleBudget);
}

TEST_F(QualitySettingsTest, SwitchesLevelsAndRefusesOnesThatDoNotExist)
{
    using Orvel::QualitySettings;
    ASSERT_TRUE(QualitySettings::SetQualityLevel(0));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_STREQ(QualitySettings::Current().name, "Low");
    for (int bad : {-1, QualitySettings::LevelCount(), 1000})
    {
        KfTest::LogCapture log;
        EXPECT_FALSE(QualitySettings::SetQualityLevel(bad)) << bad;
        // An index clamped into range would show here: 1000 would land on the finest level instead
        // of 0.
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 0) << "unchanged after " << bad;
        EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1) << log.Dump();
        EXPECT_TRUE(log.Contains("[QualitySettings] There is no quality level " + std::to_string(bad)))
            << log.Dump();
    }
}
} // namespace

/*
 * Checks how hardware figures turn into scores. CalculateScores takes processor count, system
 * memory and graphics memory, scores each along its own table, and the overall score is the mean
 * of the three. Called without figures, it reads them from DeviceInfo, and each call replaces the
 * earlier scores.
 */
#include "services/device/DeviceAnalyser.h"

#include "engine/platform/DeviceInfo.h"

#include <gtest/gtest.h>

namespace
{
struct ScoreCase
{
    DeviceAnalyser::Figures figures;
    float processor, ram, graphics, overall;
};

TEST(DeviceAnalyserTest, ScoresAlongTheTable)
{
    // In the third row 1250 MB lies halfway between 500 MB (250) and 2000 MB (500), which gives
    // 375. The overall score is then (500 + 375 + 0) / 3, so a missing figure lowers the mean
    // instead of being left out.
    const ScoreCase cases[] = {
        // below the first row, in proportion; between rows, interpolated; above the last, in proportion
        {{1, 0, 64}, 125, 0, 125, 250.0f / 3},
        {{2, 500, 128}, 250, 250, 250, 250},
        {{4, 1250, 0}, 500, 375, 0, 875.0f / 3},
        {{6, 6000, 1024}, 750, 2000, 1000, 3750.0f / 3},
        {{8, 3000, 2048}, 1000, 1000, 2000, 4000.0f / 3},
        {{16, 2000, 512}, 2000, 500, 500, 1000},
        {{4, 3000, 1024}, 500, 1000, 1000, 2500.0f / 3},
        // figures the platform does not know score 0, not a negative score
        {{-1, -1, -1}, 0, 0, 0, 0},
        {{0, 0, 0}, 0, 0, 0, 0},
    };
    for (const ScoreCase& c : cases)
    {
        DeviceAnalyser analyser;
        analyser.CalculateScores(c.figures);
        const std::string row = std::to_string(c.figures.processorCount) + " cores, " +
                                std::to_string(c.figures.systemMemoryMB) + " MB, " +
                                std::to_string(c.figures.graphicsMemoryMB) + " MB";
        EXPECT_FLOAT_EQ(analyser._pProcessorScore(), c.processor) << row;
        EXPECT_FLOAT_EQ(analyser._pRAMScore(), c.ram) << row;
        EXPECT_FLOAT_EQ(analyser._pGraphicsRAMScore(), c.graphics) << row;
        EXPECT_FLOAT_EQ(analyser._pOverallScore(), c.overall) << row;
    }
}

TEST(DeviceAnalyserTest, ZeroBeforeCalculatingAndRecalculatedFromThePlatform)
{
    DeviceAnalyser analyser;
    EXPECT_EQ(analyser._pOverallScore(), 0.0f);
    EXPECT_EQ(analyser._pProcessorScore(), 0.0f);
    EXPECT_EQ(analyser._pRAMScore(), 0.0f);
    EXPECT_EQ(analyser._pGraphicsRAMScore(), 0.0f);

    Orvel::DeviceInfo::Graphics graphics;
    graphics.memoryMB = 512;
    Orvel::DeviceInfo::SetGraphics(graphics);
    analyser.CalculateScores();
    EXPECT_FLOAT_EQ(analyser._pGraphicsRAMScore(), 500.0f);
    // This undoes the override, which is global and would otherwise reach later tests.
    Orvel::DeviceInfo::ClearGraphics();
    analyser.CalculateScores();
    EXPECT_EQ(analyser._pGraphicsRAMScore(), 0.0f) << "graphics figures unknown again";
    // The core count depends on the machine running the test, so a second analyser fed the same
    // figures supplies the expected score.
    const int cores = Orvel::DeviceInfo::GetSystem().processorCount;
    DeviceAnalyser expected;
    expected.CalculateScores({cores, Orvel::DeviceInfo::GetSystem().systemMemoryMB, 0});
    EXPECT_EQ(analyser._pProcessorScore(), expected._pProcessorScore());
}

} // namespace

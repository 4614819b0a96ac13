// Holding back what audio drivers print while a device is opened: the text is kept for our one log line
// and the error stream works again afterwards.

#include "engine/audio/DriverOutputCapture.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
using Orvel::DriverOutputCapture;

TEST(DriverOutputCaptureTest, KeepsWhatIsPrintedAndRestoresTheStream)
{
    std::string held;
    {
        DriverOutputCapture capture;
        std::fprintf(stderr, "driver: cannot find card '0'\n");
        std::fprintf(stderr, "driver: unknown PCM default\n");
        held = capture.Finish();
        EXPECT_EQ(capture.Finish(), "") << "a second finish has nothing left";
    }
    EXPECT_EQ(held, "driver: cannot find card '0'\ndriver: unknown PCM default\n");

    testing::internal::CaptureStderr();
    std::fprintf(stderr, "after\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "after\n") << "the stream is ours again";
}

TEST(DriverOutputCaptureTest, SummarisesManyLinesAsTheLastOne)
{
    struct Row
    {
        const char* text;
        const char* summary;
    };
    const Row rows[] = {
        {"", ""},
        {"\n\n  \n", ""},
        {"one line", "one line"},
        {"first\r\n\nlast  \n", "last (after 1 more driver lines)"},
        {"a\nb\nc\n", "c (after 2 more driver lines)"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(DriverOutputCapture::Summary(row.text), row.summary) << row.text;
}

} // namespace

// A window larger than the desktop is shrunk to fit it, keeping its shape.

#include "engine/window/Window.h"

#include <gtest/gtest.h>

namespace
{
// FitInside changes width and height in place, applying one factor to both.
TEST(WindowFitTest, ShrinksToTheDesktopKeepingTheShape)
{
    struct Row
    {
        int width, height, availableWidth, availableHeight, fitWidth, fitHeight;
        const char* why;
    };
    // In the second row 720 / 960 = 0.75, so 540 becomes 405. In the third 1920 * 1000 / 1080 =
    // 1777.8 is cut to 1777. In the last the width would shrink to 0.01 and is held at 1.
    const Row rows[] = {
        {540, 960, 1920, 1080, 540, 960, "fits already"},
        {540, 960, 1280, 720, 405, 720, "portrait on a short desktop: the height decides"},
        {1080, 1920, 1000, 4000, 1000, 1777, "a narrow desktop: the width decides"},
        {540, 960, 0, 0, 540, 960, "no desktop size known: unchanged"},
        {1, 10000, 100, 100, 1, 100, "never below one pixel"},
    };
    for (const Row& row : rows)
    {
        int w = row.width, h = row.height;
        Orvel::Window::FitInside(w, h, row.availableWidth, row.availableHeight);
        EXPECT_EQ(w, row.fitWidth) << row.why;
        EXPECT_EQ(h, row.fitHeight) << row.why;
    }
}
} // namespace

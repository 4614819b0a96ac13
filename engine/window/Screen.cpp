/*
 * Keeps one drawing size for the whole program in two file-local integers that start at the
 * defaults.
 */
#include "engine/window/Screen.h"

#include "engine/core/Log.h"

#include <string>

namespace Orvel
{
namespace
{
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
} // namespace

int Screen::Width()
{
    return g_width;
}
int Screen::Height()
{
    return g_height;
}

bool Screen::SetSize(int width, int height)
{
    // Both sides are checked before either is stored, so 0x600 leaves the old pair whole.
    if (width < 1 || height < 1)
    {
        LogError("Screen: size must be at least 1x1, got " + std::to_string(width) + "x" +
                 std::to_string(height));
        return false;
    }
    g_width = width;
    g_height = height;
    return true;
}

void Screen::Reset()
{
    g_width = kDefaultWidth;
    g_height = kDefaultHeight;
}

} // namespace Orvel

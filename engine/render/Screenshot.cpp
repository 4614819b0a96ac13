/*
 * Checks the pixel buffer against the given size, reverses the order of its rows and has
 * stb_image_write save them as a four-channel PNG.
 */
#include "engine/render/Screenshot.h"

#include "engine/core/Log.h"

#include <cstring>
#include <stb_image_write.h>

namespace Orvel
{

bool Screenshot::WritePng(const std::string& path, int width, int height,
                          const std::vector<std::uint8_t>& rgba)
{
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // A negative width makes row wrap to a huge value, but the width test rejects it before row is
    // used.
    if (width < 1 || height < 1 || rgba.size() != row * static_cast<std::size_t>(height))
    {
        LogError("Screenshot: " + std::to_string(width) + "x" + std::to_string(height) +
                 " does not match the pixels given for '" + path + "'");
        return false;
    }
    std::vector<std::uint8_t> flipped(rgba.size());
    // For a height of 3, output rows 0, 1 and 2 come from input rows 2, 1 and 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(flipped.data() + static_cast<std::size_t>(y) * row,
                    rgba.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
    if (!stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row)))
    {
        LogError("Screenshot: cannot write '" + path + "'");
        return false;
    }
    return true;
}

} // namespace Orvel

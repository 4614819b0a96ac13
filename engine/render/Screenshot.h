#pragma once
// Writes RGBA pixels to a PNG file.

#include <cstdint>
#include <string>
#include <vector>

namespace Orvel
{

class Screenshot
{
public:
    /// Writes width x height RGBA pixels given bottom row first (as OpenGL reads them) to a PNG file, top
    /// row first; false with one error line when the size does not match or the file cannot be written.
    static bool WritePng(const std::string& path, int width, int height,
                         const std::vector<std::uint8_t>& rgba);
};

} // namespace Orvel

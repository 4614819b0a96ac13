#pragma once
// A TrueType font read with stb_truetype, and its glyph atlases, one per pixel size. Fonts are found by
// absolute path or asset path, read once and kept for the program's life.

#include <memory>
#include <string>
#include <vector>

struct stbtt_fontinfo;

namespace Orvel
{
class FontAtlas;

class Font
{
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr int kMinPixelSize = 4;
    static constexpr int kMaxPixelSize = 256;

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The font at an absolute path or an asset path; null with the reason in err when it cannot be read
    /// (the failure is remembered, so the file is looked for once).
    static std::shared_ptr<Font> Load(const std::string& path, std::string& err);

    const std::string& Path() const { return _path; }
    /// The atlas of a pixel size (clamped to kMinPixelSize..kMaxPixelSize), made on first use.
    FontAtlas& Atlas(int pixelSize);

private:
    Font() = default;

    std::string _path;
    std::vector<unsigned char> _data;
    std::unique_ptr<stbtt_fontinfo> _info;
    std::vector<std::unique_ptr<FontAtlas>> _atlases;
};

} // namespace Orvel

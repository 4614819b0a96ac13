/*
 * Loads font files through one shared cache and hands out glyph atlases by pixel size. Load
 * answers from the stored fonts or failures first, then resolves the path, reads the whole file
 * and has stb_truetype parse it. The atlases refer to the parsed info, which points into the
 * file's bytes, so a Font owns all three.
 */
#include "engine/ui/Font.h"

#include "engine/assets/AssetPaths.h"
#include "engine/ui/FontAtlas.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stb_truetype.h>

namespace Orvel
{
namespace
{
struct FontCache
{
    std::map<std::string, std::shared_ptr<Font>> loaded;
    std::map<std::string, std::string> failed;
};

FontCache& Cache()
{
    static FontCache cache;
    return cache;
}
} // namespace

// Defined here because the unique_ptr members need the complete FontAtlas and stbtt_fontinfo types
// to delete them.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, std::string& err)
{
    FontCache& cache = Cache();
    if (auto it = cache.loaded.find(path); it != cache.loaded.end())
        return it->second;
    if (auto it = cache.failed.find(path); it != cache.failed.end())
    {
        err = it->second;
        return nullptr;
    }
    auto fail = [&](std::string reason) -> std::shared_ptr<Font> {
        err = reason;
        // Keyed by the path as given, so a later call gets the same reason without touching the
        // disk, even if the file has appeared since.
        cache.failed[path] = std::move(reason);
        return nullptr;
    };
    std::string full;
    if (std::filesystem::path(path).is_absolute())
        full = path;
    else if (auto resolved = AssetPaths::Resolve(path))
        full = *resolved;
    else
        return fail("not a path inside the assets folder");
    std::ifstream in(full, std::ios::binary);
    if (!in)
        return fail("cannot open '" + full + "'");
    std::shared_ptr<Font> font(new Font());
    font->_path = path;
    // stb_truetype keeps a pointer to these bytes instead of copying them, so they must not change
    // once the font is initialised.
    font->_data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    font->_info = std::make_unique<stbtt_fontinfo>();
    const int offset = stbtt_GetFontOffsetForIndex(font->_data.data(), 0);
    if (font->_data.size() < 12 || offset < 0 || !stbtt_InitFont(font->_info.get(), font->_data.data(), offset))
        return fail("'" + full + "' is not a TrueType font");
    cache.loaded[path] = font;
    return font;
}

FontAtlas& Font::Atlas(int pixelSize)
{
    // Clamping comes before the search, so requests for 300 and 256 share one atlas.
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    for (auto& atlas : _atlases)
        if (atlas->PixelSize() == pixelSize)
            return *atlas;
    _atlases.push_back(std::make_unique<FontAtlas>(*_info, pixelSize, _path));
    return *_atlases.back();
}

} // namespace Orvel

/*
 * Packs glyph bitmaps into a fixed-width texture, shelf by shelf. GetGlyph rasterises a code point
 * on its first request and keeps the result; Rasterise measures it and asks Place for room; Place
 * moves the shelf cursor and doubles the texture's height when needed. Growing the texture or
 * drawing into it raises its version.
 */
#include "engine/ui/FontAtlas.h"

#include "engine/ui/UITextureStore.h"
#include "engine/ui/UIWarn.h"

#include <algorithm>
#include <stb_truetype.h>

namespace Orvel
{
namespace
{
constexpr int kAtlasWidth = 512;
constexpr int kInitialHeight = 256;
constexpr int kMaxHeight = 4096;
constexpr int kPadding = 1;
} // namespace

FontAtlas::FontAtlas(const stbtt_fontinfo& info, int pixelSize, const std::string& fontName)
    : _info(info), _fontName(fontName), _pixelSize(pixelSize)
{
    _scale = stbtt_ScaleForPixelHeight(&_info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&_info, &ascent, &descent, &lineGap);
    _ascent = ascent * _scale;
    _descent = descent * _scale;
    _lineGap = lineGap * _scale;
    _texture = UITextureStore::Instance().Create(kAtlasWidth, kInitialHeight, UITextureFormat::Alpha8,
                                                 fontName + "@" + std::to_string(pixelSize));
    // Runs last because rasterising needs both the scale and the texture.
    for (char32_t c = 32; c < 127; ++c)
        GetGlyph(c);
}

int FontAtlas::Width() const
{
    return kAtlasWidth;
}

int FontAtlas::Height() const
{
    const UITexture* t = UITextureStore::Instance().Get(_texture);
    return t ? t->height : kInitialHeight;
}

const FontAtlas::Glyph& FontAtlas::GetGlyph(char32_t codepoint)
{
    if (codepoint < _ascii.size())
    {
        Glyph& g = _ascii[codepoint];
        // Blank glyphs are marked loaded too, so a space is not rasterised again.
        if (!g.loaded)
            g = Rasterise(codepoint);
        return g;
    }
    // References to unordered_map elements survive rehashing, so glyphs handed out earlier stay
    // valid as more are added.
    auto it = _others.find(codepoint);
    if (it == _others.end())
        it = _others.emplace(codepoint, Rasterise(codepoint)).first;
    return it->second;
}

float FontAtlas::Kerning(char32_t left, char32_t right) const
{
    return stbtt_GetCodepointKernAdvance(&_info, static_cast<int>(left), static_cast<int>(right)) * _scale;
}

bool FontAtlas::Place(int w, int h, int& x, int& y)
{
    if (w > kAtlasWidth)
        return false;
    // With the cursor at 500, a 20 pixel wide glyph would end at 520, past 512, so a new shelf
    // starts below the tallest glyph of the current one.
    if (_shelfX + w > kAtlasWidth)
    {
        _shelfY += _shelfHeight;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    UITexture* texture = UITextureStore::Instance().Get(_texture);
    if (!texture)
        return false;
    // A shelf at 250 needing 20 rows reaches 270, so a height of 256 becomes 512.
    while (_shelfY + h > texture->height)
    {
        if (texture->height * 2 > kMaxHeight)
            return false;
        texture->height *= 2;
        // The width stays the same, so existing pixels keep their offsets and the new rows are
        // zeroed.
        texture->pixels.resize(static_cast<std::size_t>(texture->width) * texture->height, 0);
        ++texture->version;
        texture->Describe();
    }
    x = _shelfX;
    y = _shelfY;
    _shelfX += w;
    _shelfHeight = std::max(_shelfHeight, h);
    return true;
}

FontAtlas::Glyph FontAtlas::Rasterise(char32_t codepoint)
{
    Glyph g;
    g.loaded = true;
    const int index = stbtt_FindGlyphIndex(&_info, static_cast<int>(codepoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&_info, index, &advance, &bearing);
    g.advance = advance * _scale;
    stbtt_GetGlyphBitmapBox(&_info, index, _scale, _scale, &g.x0, &g.y0, &g.x1, &g.y1);
    const int w = g.x1 - g.x0, h = g.y1 - g.y0;
    // A glyph without ink takes no atlas room but keeps its advance.
    if (w <= 0 || h <= 0)
        return g;
    int x = 0, y = 0;
    // Padding goes on both sides: a 10 by 12 bitmap reserves 12 by 14 and is drawn one pixel in.
    if (!Place(w + 2 * kPadding, h + 2 * kPadding, x, y))
    {
        UIWarnOnce(_warnedFull, "[FontAtlas] '" + _fontName + "' at " + std::to_string(_pixelSize) +
                                    " px: the atlas is full; further glyphs are drawn as blanks");
        // The advance is already set, so text keeps its spacing.
        return g;
    }
    UITexture* texture = UITextureStore::Instance().Get(_texture);
    g.atlasX = x + kPadding;
    g.atlasY = y + kPadding;
    // The pixel pointer is taken after Place, which may have reallocated the buffer. The texture
    // width is the stride, so each glyph row lands one atlas row further down.
    stbtt_MakeGlyphBitmap(
        &_info, texture->pixels.data() + static_cast<std::size_t>(g.atlasY) * texture->width + g.atlasX, w, h,
        texture->width, _scale, _scale, index);
    ++texture->version;
    g.hasBitmap = true;
    return g;
}

} // namespace Orvel

#pragma once
// The glyphs of one font at one pixel size, rasterised on first use into a one-channel texture of the
// UI texture store (printable ASCII is rasterised up front). The texture grows downwards when full, so
// glyphs already placed keep their pixels. Metrics are in pixels, y up; glyph boxes are relative to the
// pen on the baseline, y down (as the rasteriser gives them).

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

struct stbtt_fontinfo;

namespace Orvel
{

class FontAtlas
{
public:
    struct Glyph
    {
        /// Bitmap box relative to the pen on the baseline (y down); empty for blanks.
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float advance = 0.0f;
        /// Top-left of the bitmap in the atlas, in pixels from the top-left.
        int atlasX = 0, atlasY = 0;
        bool hasBitmap = false;
        bool loaded = false;
    };

    FontAtlas(const stbtt_fontinfo& info, int pixelSize, const std::string& fontName);

    int PixelSize() const { return _pixelSize; }
    float Ascent() const { return _ascent; }
    /// Below the baseline: negative.
    float Descent() const { return _descent; }
    float LineGap() const { return _lineGap; }
    float LineHeight() const { return _ascent - _descent + _lineGap; }

    /// The glyph of a code point (the font's missing-glyph shape when it has none).
    const Glyph& GetGlyph(char32_t codepoint);
    float Kerning(char32_t left, char32_t right) const;

    std::uint32_t TextureId() const { return _texture; }
    int Width() const;
    int Height() const;

private:
    Glyph Rasterise(char32_t codepoint);
    bool Place(int w, int h, int& x, int& y);

    const stbtt_fontinfo& _info;
    std::string _fontName;
    int _pixelSize;
    float _scale = 1.0f;
    float _ascent = 0.0f, _descent = 0.0f, _lineGap = 0.0f;
    std::uint32_t _texture = 0;
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
    std::array<Glyph, 128> _ascii{};
    std::unordered_map<char32_t, Glyph> _others;
    bool _warnedFull = false;
};

} // namespace Orvel

/*
 * Breaks UTF-8 text into lines and places a quad for each visible glyph. Build has BreakLines
 * record a byte range and a width per line, works out how many lines fit, then walks the kept
 * ranges again to place glyphs. Measure only splits at new lines. Both scale atlas pixels by k =
 * fontSize / pixelSize and add kerning and advance in the same way, so the widths used for
 * breaking and aligning match the path of the pen.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/FontAtlas.h"

#include <algorithm>
#include <cmath>

namespace Orvel
{
namespace
{
constexpr char32_t kReplacement = 0xFFFD;

/// The width of text[begin, end) in local units.
float MeasureRun(std::string_view text, std::size_t begin, std::size_t end, FontAtlas& atlas, float k)
{
    float width = 0.0f;
    char32_t previous = 0;
    for (std::size_t i = begin; i < end;)
    {
        const char32_t c = TextLayout::NextCodepoint(text, i);
        if (previous)
            width += atlas.Kerning(previous, c) * k;
        width += atlas.GetGlyph(c).advance * k;
        previous = c;
    }
    return width;
}

// Ranges are half-open and there is at least one, even for empty text; "a\n" gives [0, 1) and [2,
// 2). Here cut is set only when Truncate drops characters; lines lost to the box's height are
// handled in Build.
void BreakLines(std::string_view text, FontAtlas& atlas, float k, TextOverflow overflow, float maxWidth,
                std::vector<TextLine>& lines, bool& cut)
{
    const bool wrap = overflow == TextOverflow::Wrap;
    const bool truncate = overflow == TextOverflow::Truncate;
    std::size_t lineStart = 0;
    std::size_t lastSpace = std::string_view::npos;
    float width = 0.0f, widthAtSpace = 0.0f;
    bool skipping = false;
    std::size_t visibleEnd = 0;
    char32_t previous = 0;
    for (std::size_t i = 0; i < text.size();)
    {
        const std::size_t at = i;
        const char32_t c = TextLayout::NextCodepoint(text, i);
        if (c == U'\n')
        {
            lines.push_back({lineStart, skipping ? visibleEnd : at, width});
            lineStart = i;
            lastSpace = std::string_view::npos;
            width = 0.0f;
            skipping = false;
            previous = 0;
            continue;
        }
        // Dropped characters are still decoded, so the new line that ends the skipping is found.
        if (skipping)
            continue;
        const float advance = atlas.GetGlyph(c).advance * k + (previous ? atlas.Kerning(previous, c) * k : 0.0f);
        // The small tolerance keeps a line exactly as wide as the box from being cut by float
        // rounding.
        if (truncate && width + advance > maxWidth + 1e-3f)
        {
            skipping = true;
            visibleEnd = at;
            cut = true;
            continue;
        }
        // A space never starts a wrap, so it may hang past the edge. Requiring at > lineStart
        // gives each wrapped line at least one character, even in a box narrower than a glyph.
        if (wrap && c != U' ' && at > lineStart && width + advance > maxWidth + 1e-3f)
        {
            // With advances of 10, no kerning and a width of 45, "ab cd" overflows at d: the line
            // [0, 2) of width 20 is stored, the space is dropped, and c moves to a new line
            // starting at 3.
            if (lastSpace != std::string_view::npos)
            {
                lines.push_back({lineStart, lastSpace, widthAtSpace});
                lineStart = lastSpace + 1;
            }
            else
            {
                lines.push_back({lineStart, at, width});
                lineStart = at;
            }
            lastSpace = std::string_view::npos;
            // Measured afresh, since the carried characters are no longer kerned against the
            // space. After a break inside a word the range is empty and the width is 0.
            width = MeasureRun(text, lineStart, at, atlas, k);
            previous = 0;
            if (lineStart < at)
            {
                // Finds the last carried character, so that c is kerned against it.
                std::size_t j = lineStart;
                char32_t last = 0;
                while (j < at)
                    last = TextLayout::NextCodepoint(text, j);
                previous = last;
            }
            const float again = atlas.GetGlyph(c).advance * k + (previous ? atlas.Kerning(previous, c) * k : 0.0f);
            width += again;
            previous = c;
            continue;
        }
        if (c == U' ')
        {
            lastSpace = at;
            // Taken before the space's own advance is added, so a line broken here does not count
            // that space.
            widthAtSpace = width;
        }
        width += advance;
        previous = c;
    }
    lines.push_back({lineStart, skipping ? visibleEnd : text.size(), width});
}
} // namespace

// Needs i < text.size() and moves at least one byte, so loops over malformed text still end. A
// byte that breaks a sequence is not consumed but decoded next: E2 41 gives U+FFFD, then 'A'.
char32_t TextLayout::NextCodepoint(std::string_view text, std::size_t& i)
{
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i++);
    if (lead < 0x80)
        return lead;
    int extra = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0)
    {
        extra = 1;
        cp = lead & 0x1F;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        extra = 2;
        cp = lead & 0x0F;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        extra = 3;
        cp = lead & 0x07;
    }
    else
        return kReplacement;
    for (int n = 0; n < extra; ++n)
    {
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80)
            return kReplacement;
        // Each continuation byte adds six bits: C3 A9 gives 0x03 << 6 | 0x29 = 0xE9.
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return kReplacement;
    return cp;
}

TextLayoutResult TextLayout::Build(std::string_view text, FontAtlas& atlas, const TextLayoutSettings& s,
                                   std::vector<TextGlyph>& glyphs, std::vector<TextLine>& lines)
{
    glyphs.clear();
    lines.clear();
    TextLayoutResult result;
    // Written as a negation so that a NaN size is turned away too.
    if (!(s.fontSize > 0.0f))
        return result;
    const float k = s.fontSize / static_cast<float>(atlas.PixelSize());
    const UIBounds& box = s.box;
    BreakLines(text, atlas, k, s.overflow, std::max(0.0f, box.width), lines, result.cut);
    result.lines = static_cast<int>(lines.size());

    const float ascent = atlas.Ascent() * k;
    const float glyphHeight = (atlas.Ascent() - atlas.Descent()) * k;
    const float lineHeight = atlas.LineHeight() * k * s.lineSpacing;
    int shown = result.lines;
    if (s.overflow != TextOverflow::Overflow)
    {
        int fit = 1;
        // The first line needs only the glyph height, each further one a line height: with 20 and
        // 24, a box 70 high fits 1 + floor(50 / 24) = 3 lines. The small addition keeps an exact
        // fit from losing a line to rounding.
        if (lineHeight > 0.0f && box.height > glyphHeight)
            fit = 1 + static_cast<int>(std::floor((box.height - glyphHeight) / lineHeight + 1e-4f));
        if (shown > fit)
        {
            shown = fit;
            result.cut = true;
        }
    }
    result.linesShown = shown;

    const glm::vec2 align = AlignmentFraction(s.alignment);
    const float blockHeight = glyphHeight + lineHeight * static_cast<float>(std::max(0, shown - 1));
    // The free height is shared out by alignment: a block of 60 in a box of 100 with yMax 100 has
    // its top at 80 when centred. Text taller than the box makes the difference negative and
    // spills over by the same fractions.
    const float top = box.yMax() - (box.height - blockHeight) * (1.0f - align.y);
    float baseline = top - ascent;
    for (int l = 0; l < shown; ++l, baseline -= lineHeight)
    {
        const TextLine& line = lines[static_cast<std::size_t>(l)];
        float pen = box.xMin() + (box.width - line.width) * align.x;
        if (s.overflow == TextOverflow::Truncate && line.width > box.width)
            pen = box.xMin();
        char32_t previous = 0;
        for (std::size_t i = line.begin; i < line.end;)
        {
            const char32_t c = NextCodepoint(text, i);
            if (previous)
                pen += atlas.Kerning(previous, c) * k;
            const FontAtlas::Glyph& g = atlas.GetGlyph(c);
            if (g.hasBitmap)
            {
                TextGlyph out;
                // Glyph offsets grow downwards and local y grows upwards, so y1 gives the bottom
                // edge: y0 = -10 and y1 = 2 at k = 1 reach from 2 below the baseline to 10 above
                // it.
                out.local = {pen + g.x0 * k, baseline - g.y1 * k, (g.x1 - g.x0) * k, (g.y1 - g.y0) * k};
                out.atlasX = g.atlasX;
                out.atlasY = g.atlasY;
                out.atlasWidth = g.x1 - g.x0;
                out.atlasHeight = g.y1 - g.y0;
                glyphs.push_back(out);
            }
            // Outside the bitmap check, so glyphs without one still move the pen.
            pen += g.advance * k;
            previous = c;
        }
    }
    return result;
}

glm::vec2 TextLayout::Measure(std::string_view text, FontAtlas& atlas, float fontSize, float lineSpacing)
{
    if (!(fontSize > 0.0f))
        return {0.0f, 0.0f};
    const float k = fontSize / static_cast<float>(atlas.PixelSize());
    float widest = 0.0f;
    int count = 1;
    std::size_t start = 0;
    // Runs one step past the end to measure the last line. Searching bytes is enough, as a new
    // line byte never occurs inside a longer UTF-8 sequence.
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n')
        {
            widest = std::max(widest, MeasureRun(text, start, i, atlas, k));
            if (i < text.size())
                ++count;
            start = i + 1;
        }
    const float glyphHeight = (atlas.Ascent() - atlas.Descent()) * k;
    return {widest, glyphHeight + atlas.LineHeight() * k * lineSpacing * static_cast<float>(count - 1)};
}

} // namespace Orvel

#pragma once
// Lays a UTF-8 text out in a box with the metrics of a glyph atlas: lines broken at new lines and, when
// wrapping, at spaces (or inside a word too long for a line), each line aligned in the box, and lines
// that do not fit cut (at least one line is always kept, so a box too small still shows something).
// Positions are in the text's local units: atlas pixels scaled by fontSize / pixelSize.

#include "engine/ui/UIAlignment.h"
#include "engine/ui/UIBounds.h"

#include <string_view>
#include <vector>

namespace Orvel
{
class FontAtlas;

enum class TextOverflow
{
    /// Long lines wrap; lines beyond the box's height are cut.
    Wrap = 0,
    /// No wrapping; the parts of lines beyond the box's width, and lines beyond its height, are cut.
    Truncate = 1,
    /// No wrapping and no cutting: the text may run outside the box.
    Overflow = 2,
};

struct TextGlyph
{
    /// The glyph's quad in local units.
    UIBounds local;
    /// Its bitmap in the atlas, pixels from the top-left (the atlas may grow, so uv is worked out late).
    int atlasX = 0, atlasY = 0, atlasWidth = 0, atlasHeight = 0;
};

struct TextLine
{
    std::size_t begin = 0, end = 0;
    float width = 0.0f;
};

struct TextLayoutSettings
{
    float fontSize = 32.0f;
    UIAlignment alignment = UIAlignment::MiddleCenter;
    TextOverflow overflow = TextOverflow::Wrap;
    float lineSpacing = 1.0f;
    UIBounds box;
};

struct TextLayoutResult
{
    int lines = 0;
    int linesShown = 0;
    /// Some of the text was cut to fit the box.
    bool cut = false;
};

class TextLayout
{
public:
    /// Lays text out; glyphs and lines are cleared and refilled (their capacity is reused).
    static TextLayoutResult Build(std::string_view text, FontAtlas& atlas, const TextLayoutSettings& settings,
                                  std::vector<TextGlyph>& glyphs, std::vector<TextLine>& lines);
    /// The size the text needs without wrapping: the widest line and the height of all lines.
    static glm::vec2 Measure(std::string_view text, FontAtlas& atlas, float fontSize, float lineSpacing);
    /// The next code point of UTF-8 text at i (advancing i); U+FFFD for a malformed sequence.
    static char32_t NextCodepoint(std::string_view text, std::size_t& i);
};

} // namespace Orvel

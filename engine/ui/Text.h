#pragma once
// A UI graphic that draws a text in its rectangle: a TrueType font (an asset path or absolute path; the
// default is DejaVu Sans), a size in canvas units, an alignment, a colour and what to do with text that
// does not fit (wrap, truncate or overflow). Glyphs are rasterised at the size they have on the screen,
// so text stays sharp at any canvas scale. The layout is kept and redone only when the text, its
// settings, its box or its screen size change. A missing font falls back to the default font, and text
// cut to fit its box is drawn as far as it fits; each gives one warning line per element.

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIAlignment.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Orvel
{
class Font;

class Text : public Graphic
{
    ORVEL_REFLECT(Text)
public:
    const std::string& GetText() const { return _text; }
    /// Sets the text (UTF-8); setting the same text again costs nothing.
    void SetText(std::string_view text);
    const std::string& FontPath() const { return _font; }
    /// Uses the font at an asset path or absolute path; empty means the default font.
    void SetFont(const std::string& path) { _font = path; }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    UIAlignment Alignment() const { return _alignment; }
    void SetAlignment(UIAlignment alignment) { _alignment = alignment; }
    TextOverflow Overflow() const { return _overflow; }
    void SetOverflow(TextOverflow overflow) { _overflow = overflow; }
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing) { _lineSpacing = spacing; }

    /// The size the text needs unwrapped (0, 0 without a usable font).
    glm::vec2 PreferredSize();
    /// Lays the text out now if anything changed; the result of the last layout.
    const TextLayoutResult& Layout();
    /// The laid-out glyphs in local units (after Layout).
    const std::vector<TextGlyph>& Glyphs() const { return _glyphs; }

    void BuildQuads(UIQuadWriter& out) override;
    bool LocalDrawBounds(const UIBounds& rect, UIBounds& out) const override;

private:
    /// The atlas for the font at this many screen pixels per canvas unit (null without a usable font).
    FontAtlas* CurrentAtlas(float pixelsPerUnit);
    /// Screen pixels per unit of the canvas the text is on (1 off any canvas).
    float CanvasPixelsPerUnit() const;
    const TextLayoutResult& LayoutIn(const UIBounds& box, float pixelsPerUnit);

    std::string _text;
    std::string _font;
    float _fontSize = 32.0f;
    UIAlignment _alignment = UIAlignment::MiddleCenter;
    TextOverflow _overflow = TextOverflow::Wrap;
    float _lineSpacing = 1.0f;

    std::shared_ptr<Font> _loadedFont;
    std::string _loadedFontPath;
    bool _fontResolved = false;
    // What the kept layout was made from.
    std::string _laidText;
    TextLayoutSettings _laidSettings;
    int _laidPixelSize = 0;
    bool _hasLayout = false;
    TextLayoutResult _result;
    std::vector<TextGlyph> _glyphs;
    std::vector<TextLine> _lines;
    bool _warnedFont = false;
    bool _warnedNoFont = false;
    bool _warnedCut = false;
};

template <> struct EnumNames<TextOverflow>
{
    static constexpr bool kDefined = true;
    static std::vector<std::pair<TextOverflow, std::string>> Names()
    {
        return {{TextOverflow::Wrap, "Wrap"}, {TextOverflow::Truncate, "Truncate"}, {TextOverflow::Overflow, "Overflow"}};
    }
};

} // namespace Orvel

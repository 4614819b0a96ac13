/*
 * Turns a string into textured quads: the font is resolved to an atlas rasterised at on-screen
 * pixel size, the text is laid out against that atlas, and each laid-out glyph becomes one quad.
 * Layout and BuildQuads both go through LayoutIn, which compares its inputs with those of the kept
 * layout, so a setter only has to store its value. PreferredSize goes round that cache and
 * measures afresh on each call.
 */
#include "engine/ui/Text.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/UIQuadWriter.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIWarn.h"

#include <cmath>

namespace Orvel
{

ORVEL_REGISTER_TYPE(Text, Graphic)
{
    type.Field("_text", &Text::_text)
        .Field("_font", &Text::_font)
        .Field("_fontSize", &Text::_fontSize)
        .Field("_alignment", &Text::_alignment)
        .Field("_overflow", &Text::_overflow)
        .Field("_lineSpacing", &Text::_lineSpacing);
}

void Text::SetText(std::string_view text)
{
    if (text != _text)
        _text.assign(text);
}

float Text::CanvasPixelsPerUnit() const
{
    const Canvas* canvas = Rect() ? Rect()->RootCanvas() : nullptr;
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

FontAtlas* Text::CurrentAtlas(float pixelsPerUnit)
{
    // The flag is what gets an empty path loaded the first time, and it also keeps a failed load
    // from being tried again on each call: only a changed path leads to another attempt.
    if (!_fontResolved || _loadedFontPath != _font)
    {
        _fontResolved = true;
        _loadedFontPath = _font;
        std::string err;
        _loadedFont = Font::Load(_font.empty() ? Font::kDefaultPath : _font, err);
        if (!_loadedFont && !_font.empty())
        {
            UIWarnOnce(_warnedFont, "[Text] '" + gameObject().Name() + "': font '" + _font + "' cannot be used (" +
                                        err + "); the default font is used");
            _loadedFont = Font::Load(Font::kDefaultPath, err);
        }
        if (!_loadedFont)
            UIWarnOnce(_warnedNoFont, "[Text] '" + gameObject().Name() + "': no font can be read (" + err +
                                          "); the text is not drawn");
    }
    if (!_loadedFont)
        return nullptr;
    // Size 32 at 1.5 pixels per unit asks for the 48 pixel atlas. A negative size counts as 0.
    const int pixelSize = static_cast<int>(std::lround(std::max(0.0f, _fontSize) * pixelsPerUnit));
    return &_loadedFont->Atlas(pixelSize);
}

const TextLayoutResult& Text::Layout()
{
    UIRect* rect = Rect();
    // The refresh first: it fits the canvas to the screen, which sets its scale.
    const UIBounds box = rect ? rect->Rect() : UIBounds{};
    return LayoutIn(box, CanvasPixelsPerUnit());
}

const TextLayoutResult& Text::LayoutIn(const UIBounds& box, float pixelsPerUnit)
{
    FontAtlas* atlas = Rect() ? CurrentAtlas(pixelsPerUnit) : nullptr;
    if (!atlas)
    {
        // Without glyphs BuildQuads draws nothing instead of an earlier text, and with _hasLayout
        // off the next call that finds a font lays out again.
        _glyphs.clear();
        _hasLayout = false;
        _result = {};
        return _result;
    }
    TextLayoutSettings settings;
    settings.fontSize = _fontSize;
    settings.alignment = _alignment;
    settings.overflow = _overflow;
    settings.lineSpacing = _lineSpacing;
    settings.box = box;
    // One negative side empties the whole box: -5 x 20 becomes 0 x 0. This comes before the
    // comparison, so the kept settings and the new ones are in the same form.
    if (settings.box.width < 0.0f || settings.box.height < 0.0f)
        settings.box.width = settings.box.height = 0.0f;
    // Positions are in local units, so a scale change that rounds to the same pixel size keeps the
    // layout: size 32 at 1.0 and at 1.01 both give 32.
    const bool same = _hasLayout && _laidPixelSize == atlas->PixelSize() && _laidText == _text &&
                      _laidSettings.fontSize == settings.fontSize && _laidSettings.alignment == settings.alignment &&
                      _laidSettings.overflow == settings.overflow &&
                      _laidSettings.lineSpacing == settings.lineSpacing && _laidSettings.box == settings.box;
    if (same)
        return _result;
    _result = TextLayout::Build(_text, *atlas, settings, _glyphs, _lines);
    _laidText = _text;
    _laidSettings = settings;
    _laidPixelSize = atlas->PixelSize();
    _hasLayout = true;
    if (_result.cut)
        UIWarnOnce(_warnedCut, "[Text] '" + gameObject().Name() + "': the text does not fit its box (" +
                                   UINumber(settings.box.width) + " x " + UINumber(settings.box.height) +
                                   "); " + std::to_string(_result.linesShown) + " of " +
                                   std::to_string(_result.lines) + " lines are shown, cut to fit");
    return _result;
}

glm::vec2 Text::PreferredSize()
{
    if (UIRect* rect = Rect())
        rect->Refresh();
    FontAtlas* atlas = CurrentAtlas(CanvasPixelsPerUnit());
    return atlas ? TextLayout::Measure(_text, *atlas, _fontSize, _lineSpacing) : glm::vec2(0.0f);
}

bool Text::LocalDrawBounds(const UIBounds& rect, UIBounds& out) const
{
    // Text that may run outside its box has no bounds that follow from the box alone.
    if (_overflow == TextOverflow::Overflow)
        return false;
    // Glyphs stay in the box but for the edges of a line that is kept when the box is too small.
    const float margin = std::max(0.0f, _fontSize) * 2.0f;
    // At size 32 the margin is 64 on each side, so a 100 x 40 box gives bounds of 228 x 168.
    out = {rect.x - margin, rect.y - margin, rect.width + 2.0f * margin, rect.height + 2.0f * margin};
    return true;
}

void Text::BuildQuads(UIQuadWriter& out)
{
    if (const UIRect* rect = Rect())
        LayoutIn(rect->CachedRect(), out.PixelsPerUnit());
    if (_glyphs.empty())
        return;
    // The same scale as for the layout above, so this is the atlas the glyph pixels refer to.
    FontAtlas* atlas = CurrentAtlas(out.PixelsPerUnit());
    if (!atlas)
        return;
    const float w = static_cast<float>(atlas->Width());
    const float h = static_cast<float>(atlas->Height());
    for (const TextGlyph& g : _glyphs)
    {
        const float u0 = g.atlasX / w, u1 = (g.atlasX + g.atlasWidth) / w;
        // Atlas rows count down from the top while v counts up, hence the flip: a glyph 64 high at
        // row 0 of a 256 high atlas spans v 0.75 to 1.
        const float vTop = 1.0f - g.atlasY / h, vBottom = 1.0f - (g.atlasY + g.atlasHeight) / h;
        out.AddRect(g.local, UIBounds{u0, vBottom, u1 - u0, vTop - vBottom}, atlas->TextureId());
    }
}

} // namespace Orvel

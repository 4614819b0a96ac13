/*
 * Tests text from bytes to glyphs: decoding UTF-8, breaking lines, cutting or overflowing the box,
 * alignment, and the size at which glyphs are rasterised. Most tests make a Text on the fixture's
 * canvas, lay it out and measure the bounds of its glyphs; the last two call TextLayout directly,
 * without a canvas. Glyph positions are local to the box and centred on it, so a 200-wide box runs
 * from -100 to 100. Checks that depend on the font's letter widths use ranges instead of exact
 * values.
 */
#include "engine/ui/Font.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "tests/engine/ui/UIFixture.h"
#include "tests/support/LogCapture.h"

namespace
{
using Orvel::Text;
using Orvel::TextLayout;
using Orvel::TextOverflow;
using Orvel::UIAlignment;
using Orvel::UIBounds;

class TextTest : public KfTest::UIFixture
{
protected:
    // The box is in canvas units, and the font size of 40 is what the line counts below are worked
    // out from.
    Text* MakeText(const std::string& s, glm::vec2 box, TextOverflow overflow = TextOverflow::Wrap)
    {
        Text* t = Make<Text>("Label", nullptr, {0, 0}, box);
        t->SetText(s);
        t->SetFontSize(40);
        t->SetOverflow(overflow);
        return t;
    }
    // Gives the box around all glyph quads. The tests lay the text out before calling it, and
    // there must be at least one glyph, or the start values remain and the box is inside out.
    static UIBounds Extent(const Text& t)
    {
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const auto& g : t.Glyphs())
        {
            lo = glm::min(lo, g.local.Min());
            hi = glm::max(hi, g.local.Max());
        }
        return UIBounds::FromMinMax(lo, hi);
    }
};

TEST_F(TextTest, WrapsAtSpacesInsideTheBox)
{
    Text* t = MakeText("one two three four five", {200, 400});
    const auto& r = t->Layout();
    // How many words fit on a line depends on the font, so only a lower bound is checked.
    EXPECT_GE(r.lines, 3);
    EXPECT_EQ(r.linesShown, r.lines);
    EXPECT_FALSE(r.cut);
    const UIBounds e = Extent(*t);
    EXPECT_GE(e.xMin(), -100.0f - 1e-3f);
    EXPECT_LE(e.xMax(), 100.0f + 1e-3f);
    EXPECT_EQ(t->Glyphs().size(), 19u) << "every letter is drawn, the spaces are not";
}

TEST_F(TextTest, AWordLongerThanTheLineBreaksInside)
{
    // There is no space to break at, so the line has to break between letters, and all 16 must
    // still be drawn.
    Text* t = MakeText("ABCDEFGHIJKLMNOP", {120, 800});
    EXPECT_GE(t->Layout().lines, 3);
    EXPECT_LE(Extent(*t).xMax(), 60.0f + 1e-3f);
    EXPECT_EQ(t->Glyphs().size(), 16u);
}

TEST_F(TextTest, TextTooLongForItsBoxIsCutWithOneWarning)
{
    KfTest::LogCapture log;
    Text* t = MakeText("line one\nline two\nline three\nline four", {400, 100});
    Step(5);
    const auto& r = t->Layout();
    EXPECT_EQ(r.lines, 4);
    // 100 / 40 = 2.5, and only whole lines are shown.
    EXPECT_EQ(r.linesShown, 2) << "two 40-unit lines fit in 100";
    EXPECT_TRUE(r.cut);
    EXPECT_EQ(log.Count("[Text] 'Label': the text does not fit its box"), 1) << log.Dump();
    EXPECT_GE(Extent(*t).yMin(), -50.0f - 1e-3f);

    // Far too small still shows the first line, as well as it can.
    t->Rect()->SetSizeDelta({400, 5});
    // Not even one line fits in a height of 5, but the count never falls to 0 for this text.
    EXPECT_EQ(t->Layout().linesShown, 1);
}

TEST_F(TextTest, TruncateCutsLinesAtTheRightEdge)
{
    // Truncate does not wrap: the text stays on one line and the letters past the right edge are
    // dropped, which still counts as cut.
    Text* t = MakeText("WWWWWWWWWWWWWWWWWWWW", {200, 100}, TextOverflow::Truncate);
    const auto& r = t->Layout();
    EXPECT_EQ(r.lines, 1);
    EXPECT_TRUE(r.cut);
    EXPECT_LT(t->Glyphs().size(), 20u);
    EXPECT_GT(t->Glyphs().size(), 2u);
    EXPECT_LE(Extent(*t).xMax(), 100.0f + 1e-3f);
}

TEST_F(TextTest, OverflowRunsOutOfTheBoxWithoutWarning)
{
    KfTest::LogCapture log;
    // The box is narrower than the text and also lower than one 40-unit line, so both directions
    // overflow.
    Text* t = MakeText("WWWWWWWWWWWWWWWWWWWW", {200, 20}, TextOverflow::Overflow);
    Step(2);
    EXPECT_FALSE(t->Layout().cut);
    EXPECT_EQ(t->Glyphs().size(), 20u);
    EXPECT_GT(Extent(*t).width, 200.0f);
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 0) << log.Dump();
}

TEST_F(TextTest, AlignmentPlacesTheBlockInTheBox)
{
    Text* t = MakeText("Hi", {400, 300});
    struct Case
    {
        UIAlignment alignment;
        bool left, right, top, bottom;
    };
    const Case cases[] = {
        {UIAlignment::UpperLeft, true, false, true, false},
        {UIAlignment::LowerRight, false, true, false, true},
        {UIAlignment::MiddleCenter, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        t->SetAlignment(c.alignment);
        t->Layout();
        const UIBounds e = Extent(*t);
        // The box edges are at ±200 and ±150. A side counts as touched when the glyphs come within
        // 10 units of it horizontally, 40 at the top or 20 at the bottom. The vertical margins are
        // wider because letters do not fill the full height of their line.
        EXPECT_EQ(e.xMin() < -190.0f, c.left) << static_cast<int>(c.alignment);
        EXPECT_EQ(e.xMax() > 190.0f, c.right) << static_cast<int>(c.alignment);
        EXPECT_EQ(e.yMax() > 110.0f, c.top) << static_cast<int>(c.alignment);
        EXPECT_EQ(e.yMin() < -130.0f, c.bottom) << static_cast<int>(c.alignment);
        if (c.alignment == UIAlignment::MiddleCenter)
        {
            // Only x is compared, since letters without descenders need not be centred vertically
            // within their line.
            EXPECT_NEAR(e.Center().x, 0.0f, 2.0f);
        }
    }
}

TEST_F(TextTest, GlyphsAreRasterisedAtTheirSizeOnTheScreen)
{
    Text* t = MakeText("8", {200, 200});
    // 48 units are 24 pixels at the canvas scale of 0.5 and 48 pixels once the screen is 1080
    // wide. The atlas glyph should about double while its local size stays put; the tolerances
    // leave room for rounding to whole pixels.
    t->SetFontSize(48);
    t->Layout();
    const float smallWidth = t->Glyphs().at(0).atlasWidth;
    const float localWidth = t->Glyphs().at(0).local.width;
    Orvel::Screen::SetSize(1080, 1920);
    t->Layout();
    EXPECT_GT(t->Glyphs().at(0).atlasWidth, smallWidth * 1.7f) << "twice the pixels on a twice-as-wide screen";
    EXPECT_NEAR(t->Glyphs().at(0).local.width, localWidth, localWidth * 0.15f) << "the same size in canvas units";
}

TEST_F(TextTest, PreferredSizeGrowsWithTheText)
{
    // The box is far smaller than the text, so the preferred size cannot come from the box.
    Text* t = MakeText("12", {10, 10});
    const glm::vec2 two = t->PreferredSize();
    t->SetText("1234");
    const glm::vec2 four = t->PreferredSize();
    // Twice as many digits should be about twice as wide, which relies on the font giving its
    // digits the same width.
    EXPECT_NEAR(four.x, 2.0f * two.x, 1.0f);
    EXPECT_FLOAT_EQ(four.y, two.y);
    t->SetText("12\n34");
    EXPECT_GT(t->PreferredSize().y, 1.8f * two.y);
}

TEST(TextLayoutUtf8, DecodesCodePointsAndReplacesMalformedBytes)
{
    // Sequences of one to four bytes, then a byte that can never occur in UTF-8, then a three-byte
    // sequence cut off by the end of the string.
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xFF\xE2\x82";
    std::vector<char32_t> decoded;
    // NextCodepoint moves i forward itself. It has to consume at least one byte even when the
    // input is malformed, or this loop would not end. The two leftover bytes of the cut-off
    // sequence give one replacement character, not two.
    for (std::size_t i = 0; i < text.size();)
        decoded.push_back(TextLayout::NextCodepoint(text, i));
    EXPECT_EQ(decoded, (std::vector<char32_t>{U'a', 0xE9, 0x20AC, 0x1F600, 0xFFFD, 0xFFFD}));
}

TEST(TextLayoutUtf8, MissingGlyphsAndOddTextLayOutWithoutTrouble)
{
    std::string err;
    auto font = Orvel::Font::Load(Orvel::Font::kDefaultPath, err);
    ASSERT_NE(font, nullptr) << err;
    Orvel::FontAtlas& atlas = font->Atlas(20);
    std::vector<Orvel::TextGlyph> glyphs;
    std::vector<Orvel::TextLine> lines;
    Orvel::TextLayoutSettings s;
    s.box = {0, 0, 100, 100};
    // Nothing at all, only line breaks, an emoji with a private-use character, only spaces, and a
    // lead byte without its continuation. Even the empty string has to report one shown line.
    for (const char* text : {"", "\n\n\n", "\xF0\x9F\x98\x80\xEE\x80\x80", "   ", "\xC3"})
    {
        const auto r = TextLayout::Build(text, atlas, s, glyphs, lines);
        EXPECT_GE(r.linesShown, 1) << text;
    }
    // A font size of 0 is the one setting here that yields no lines at all.
    s.fontSize = 0;
    EXPECT_EQ(TextLayout::Build("x", atlas, s, glyphs, lines).lines, 0);
    // A failed load returns null and puts the reason into err.
    EXPECT_EQ(Orvel::Font::Load("/no/such/font.ttf", err), nullptr);
    EXPECT_NE(err.find("cannot open"), std::string::npos);
}

} // namespace

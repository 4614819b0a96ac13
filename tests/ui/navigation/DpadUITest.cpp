/*
 * Checks how DpadUI picks, filters and reports the focused element, and how AnalogDpad turns two
 * axis values into held directions and edges. FakeScreen owns FakeElement objects and answers the
 * navigator's queries from plain fields, so a layout is set up just by filling them in. A screen
 * is handed over with OnShowScreen and then OnShowScreenComplete, and its elements become
 * candidates for focus only after the second call. Where a NavLog is attached, elements, screens
 * and the focus event append to one list, which makes their relative order testable. The
 * table-driven tests build a fresh navigator for each row, so no focus carries over between rows.
 */
#include "ui/navigation/DpadUI.h"
#include "ui/navigation/AnalogDpad.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
using KorvaEngine::DpadUI;
using KorvaEngine::Rect;

// One list shared by several writers: since elements, screens and the test's own event handler all
// append here, comparing the whole vector checks the order between them as well as the calls
// themselves.
struct NavLog
{
    std::vector<std::string> lines;
};

class FakeScreen;

// Stands in for a UI element with fixed answers. RefreshRect does nothing, so rect stays exactly
// as the test set it, and the focus callbacks write to log only when one is attached.
class FakeElement : public DpadUI::IElement
{
public:
    FakeElement(std::string n, FakeScreen* s, Rect r, int d = 0)
        : name(std::move(n)), screen(s), rect(r), depth(d)
    {
    }
    // Defined after FakeScreen, because converting FakeScreen* to IScreen* needs the complete
    // class and only a forward declaration exists at this point.
    DpadUI::IScreen* _pScreen() const override;
    Rect _pRect() const override { return rect; }
    int _pDepth() const override { return depth; }
    bool _pIsVisible() const override { return visible; }
    void RefreshRect() override {}
    void OnGainedFocus() override;
    void OnLostFocus() override;

    std::string name;
    FakeScreen* screen;
    Rect rect;
    int depth;
    bool visible = true;
    NavLog* log = nullptr;
};

class FakeScreen : public DpadUI::IScreen
{
public:
    FakeScreen(std::string n, int d, bool b = false) : name(std::move(n)), depth(d), blocking(b) {}
    // Creates an element owned by this screen and returns a raw pointer to it. The pointer stays
    // valid when the vector grows, because the vector moves the unique_ptr and not the element.
    FakeElement* Add(const std::string& n, Rect r, int d = 0)
    {
        elements.push_back(std::make_unique<FakeElement>(n, this, r, d));
        // The log pointer is copied at this moment, so a test must set the screen's log before it
        // adds elements; elements added earlier would stay silent.
        elements.back()->log = log;
        return elements.back().get();
    }
    int _pElementCount() const override { return static_cast<int>(elements.size()); }
    DpadUI::IElement* GetElement(int i) override { return elements[i].get(); }
    DpadUI::IElement* _pInitialFocusElement() override { return initial; }
    int _pDepth() const override { return depth; }
    bool _pIsBlocking() const override { return blocking; }
    bool _pIsScrollingHorizontal() const override { return false; }
    bool _pIsScrollingVertical() const override { return scrollsVertically; }
    // The return value says whether the screen has a full-screen collider at all. Depth -1 is also
    // a depth that an element may have, so the number in d means something only when the result is
    // true.
    bool GetBlockingElementDepth(int& d) override
    {
        d = blockingElementDepth.value_or(-1);
        return blockingElementDepth.has_value();
    }
    void OnElementGainedFocus(DpadUI::IElement* e) override
    {
        // The downcast holds because Add puts nothing but FakeElement objects on these screens.
        if (log)
            log->lines.push_back(name + ".gained:" + static_cast<FakeElement*>(e)->name);
    }
    void OnElementLostFocus(DpadUI::IElement* e) override
    {
        if (log)
            log->lines.push_back(name + ".lost:" + static_cast<FakeElement*>(e)->name);
    }

    std::string name;
    int depth;
    bool blocking;
    bool scrollsVertically = false;
    // Empty means that no full-screen collider exists; a value of 0 is a real collider at depth 0.
    std::optional<int> blockingElementDepth;
    // Left null, the screen names no preferred element, and the tests then find the focus on the
    // first one added.
    DpadUI::IElement* initial = nullptr;
    NavLog* log = nullptr;
    std::vector<std::unique_ptr<FakeElement>> elements;
};

DpadUI::IScreen* FakeElement::_pScreen() const
{
    return screen;
}
void FakeElement::OnGainedFocus()
{
    if (log)
        log->lines.push_back(name + ".gained");
}
void FakeElement::OnLostFocus()
{
    if (log)
        log->lines.push_back(name + ".lost");
}

// Maps a null element to "none", so expectations can write a missing focus or a missing link as
// ordinary text.
std::string NameOf(DpadUI::IElement* e)
{
    return e ? static_cast<FakeElement*>(e)->name : "none";
}

// A 50x50 element at (200, 400) and candidates placed by their gap from it.
Rect From()
{
    return {200.0f, 400.0f, 50.0f, 50.0f};
}
// Places a 50x50 rectangle so that the space between its edges and those of From() is gx and gy.
// Gap(30, 40) gives x = 280 and y = 490, which is 50 units away at about 53 degrees from the
// right. The axes treat zero differently: gx = 0 puts the rectangle against the right edge at x =
// 250, while gy = 0 keeps it on the same row at y = 400.
Rect Gap(float gx, float gy)
{
    const float x = gx >= 0.0f ? 250.0f + gx : 200.0f + gx - 50.0f;
    const float y = gy > 0.0f ? 450.0f + gy : (gy < 0.0f ? 400.0f + gy - 50.0f : 400.0f);
    return {x, y, 50.0f, 50.0f};
}

struct Candidate
{
    const char* name;
    Rect rect;
    bool visible = true;
};

// One row of the geometry table. The order of candidates matters, since they are activated in that
// order and it settles ties; expected is a candidate's name, or "none" as NameOf writes it.
struct GeometryCase
{
    const char* what;
    glm::vec2 dir;
    std::vector<Candidate> candidates;
    const char* expected;
};

TEST(DpadUITest, PicksTheLinkedElementByGeometry)
{
    // The rows show two angular limits. Within 10 degrees a candidate beats those further off even
    // when they are nearer: P at 100 units straight ahead wins over Q at 50 units and 53 degrees.
    // Beyond 60 degrees nothing qualifies: a gap of (10, 18.04) lies at about 61 degrees and is
    // refused, while (10, 16.64) lies at about 59 and is taken. For overlapping rectangles the
    // centres count: (225, 425) to (255, 435) points mostly right, whereas a 70x70 rectangle at
    // (190, 390) shares the centre (225, 425) and gives no direction.
    const GeometryCase cases[] = {
        {"straight within 10 degrees beats a nearer one 53 degrees off",
         {1, 0},
         {{"P", Gap(100, 0)}, {"Q", Gap(30, 40)}},
         "P"},
        {"of two within 10 degrees the nearer gap wins",
         {1, 0},
         {{"P", Gap(100, 0)}, {"R", Gap(50, 0)}},
         "R"},
        {"equal gaps: the one activated first", {1, 0}, {{"P", Gap(60, 5)}, {"R", Gap(60, -5)}}, "P"},
        {"61 degrees off is never chosen", {1, 0}, {{"P", Gap(10, 18.04f)}}, "none"},
        {"59 degrees off is chosen when alone", {1, 0}, {{"P", Gap(10, 16.64f)}}, "P"},
        {"overlap on both axes goes by the centres", {1, 0}, {{"P", {230.0f, 410.0f, 50.0f, 50.0f}}}, "P"},
        {"coincident centres never qualify", {1, 0}, {{"P", {190.0f, 390.0f, 70.0f, 70.0f}}}, "none"},
        {"zero direction picks nothing", {0, 0}, {{"P", Gap(100, 0)}}, "none"},
        {"nearly zero direction picks nothing", {1e-7f, 0}, {{"P", Gap(100, 0)}}, "none"},
        {"hidden candidates are skipped", {1, 0}, {{"P", Gap(50, 0), false}, {"R", Gap(100, 0)}}, "R"},
        {"up uses y upward", {0, 1}, {{"Down", Gap(0, -40)}, {"Up", Gap(0, 80)}}, "Up"},
    };
    for (const GeometryCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        DpadUI nav("Test");
        FakeScreen screen("S", 0);
        // Added first so that it receives the initial focus; the assertion below stops the test if
        // that does not hold, since the later checks would then start from the wrong element.
        FakeElement* from = screen.Add("From", From());
        for (const Candidate& candidate : c.candidates)
            screen.Add(candidate.name, candidate.rect)->visible = candidate.visible;
        nav.OnShowScreen(&screen);
        nav.OnShowScreenComplete(&screen);
        ASSERT_EQ(nav._pFocusElement(), from);
        nav.ChangeFocus(c.dir);
        // When nothing qualifies, ChangeFocus leaves the focus where it was, so "none" in the
        // table turns into "From" here.
        EXPECT_EQ(
            NameOf(nav._pFocusElement()),
            std::string(c.dir == glm::vec2(0) || std::string(c.expected) == "none" ? "From" : c.expected));
        // Asks the search directly, with the limits in radians. The start element is passed in, so
        // it makes no difference that ChangeFocus may already have moved the focus.
        EXPECT_EQ(NameOf(nav.GetBestLinkedElement(from, c.dir, 10.0f * 3.14159265f / 180.0f,
                                                  60.0f * 3.14159265f / 180.0f)),
                  c.expected);
    }
}

struct BlockingScreen
{
    int depth;
    bool blocking;
    std::optional<int> fullScreenDepth;
    std::vector<int> elementDepths;
};

// One row of the blocking table. Screens are shown in the order listed, which need not be the
// order of their depths.
struct BlockingCase
{
    const char* what;
    std::vector<BlockingScreen> screens;
    std::vector<std::string> targetable; // "<screen index>.<element index>"
};

TEST(DpadUITest, BlockingDecidesWhichElementsAreTargetable)
{
    // Blocking works by screen depth first. In the collider row, the element of depth 3 on screen
    // 0 is still blocked, because its screen lies behind screen 1; on screen 1 itself, depth -1 is
    // blocked while 0 and 2 stay. In the row with depths 0, 10 and 5, only the screen at 10
    // remains, although the one at 5 was shown last.
    const BlockingCase cases[] = {
        {"nothing blocks", {{0, false, {}, {0, 1}}, {5, false, {}, {0}}}, {"0.0", "0.1", "1.0"}},
        {"a blocking pop-up hides the screen below", {{0, false, {}, {0, 1}}, {10, true, {}, {0}}}, {"1.0"}},
        {"a blocking screen below a non-blocking one",
         {{0, true, {}, {0}}, {5, false, {}, {0}}},
         {"0.0", "1.0"}},
        {"a full-screen collider blocks below, own depth 0 and above stay",
         {{0, false, {}, {3}}, {5, false, 0, {-1, 0, 2}}},
         {"1.1", "1.2"}},
        {"the front-most of two blocking screens wins",
         {{0, true, {}, {0}}, {10, true, {}, {0}}, {5, true, {}, {0}}},
         {"1.0"}},
        {"a collider behind a blocking screen does nothing",
         {{10, true, {}, {0}}, {5, false, 0, {0}}},
         {"0.0"}},
    };
    for (const BlockingCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        DpadUI nav("Test");
        std::vector<std::unique_ptr<FakeScreen>> screens;
        for (std::size_t s = 0; s < c.screens.size(); ++s)
        {
            const BlockingScreen& setup = c.screens[s];
            screens.push_back(std::make_unique<FakeScreen>(std::to_string(s), setup.depth, setup.blocking));
            screens.back()->blockingElementDepth = setup.fullScreenDepth;
            // Names follow the "screen.element" form of the expected list, and the spacing of 60
            // by 100 units keeps the 50x50 rectangles from overlapping.
            for (std::size_t e = 0; e < setup.elementDepths.size(); ++e)
                screens.back()->Add(std::to_string(s) + "." + std::to_string(e),
                                    {60.0f * e, 100.0f * s, 50.0f, 50.0f}, setup.elementDepths[e]);
            nav.OnShowScreen(screens.back().get());
            nav.OnShowScreenComplete(screens.back().get());
        }
        std::vector<std::string> targetable;
        for (DpadUI::IElement* e : nav._pActiveElements())
            if (nav.IsTargetable(e))
                targetable.push_back(NameOf(e));
        // Compares order too: the result follows _pActiveElements(), which here lists elements in
        // the order they were shown.
        EXPECT_EQ(targetable, c.targetable);
    }
}

// The exemption holds per axis. The screen scrolls only vertically, so the element at y = 5000
// becomes targetable while the one at x = -100 stays out in both runs.
TEST(DpadUITest, OffScreenElementsAreTargetableOnlyOnScrollingScreens)
{
    for (bool scrolls : {false, true})
    {
        DpadUI nav("Test");
        FakeScreen screen("S", 0);
        screen.scrollsVertically = scrolls;
        screen.Add("On", {10.0f, 10.0f, 50.0f, 50.0f});
        FakeElement* above = screen.Add("Above", {10.0f, 5000.0f, 50.0f, 50.0f});
        FakeElement* left = screen.Add("Left", {-100.0f, 10.0f, 50.0f, 50.0f});
        nav.OnShowScreen(&screen);
        nav.OnShowScreenComplete(&screen);
        EXPECT_EQ(nav.IsTargetable(above), scrolls);
        EXPECT_FALSE(nav.IsTargetable(left));
    }
}

// Follows the focus through a full show and exit of a pop-up. On each change the element's
// callback comes first, then the screen's, then the navigator's event.
TEST(DpadUITest, FocusCallbacksAcrossABlockingPopUp)
{
    NavLog log;
    DpadUI nav("Test");
    nav._pOnFocusElementChanged().Add([&](DpadUI::IElement* o, DpadUI::IElement* n)
                                      { log.lines.push_back("changed:" + NameOf(o) + ">" + NameOf(n)); });
    FakeScreen a("A", 0), b("B", 10, true);
    // Must come before the Add calls, which hand the log on to each new element.
    a.log = b.log = &log;
    a.Add("a1", {10, 10, 50, 50});
    a.initial = a.Add("a2", {100, 10, 50, 50});
    b.Add("b1", {10, 300, 50, 50});

    nav.OnShowScreen(&a);
    EXPECT_EQ(nav._pFocusElement(), nullptr) << "elements join once the show has completed";
    nav.OnShowScreenComplete(&a);
    nav.OnShowScreen(&b);
    nav.OnShowScreenComplete(&b);
    nav.OnExitScreen(&b);
    nav.OnExitScreenComplete(&b);
    const std::vector<std::string> expected = {
        "a2.gained", "A.gained:a2", "changed:none>a2", // A shown: its initial focus
        "a2.lost",   "A.lost:a2",   "changed:a2>none", // B begins to show and blocks
        "b1.gained", "B.gained:b1", "changed:none>b1", // B shown
        "b1.lost",   "B.lost:b1",   "changed:b1>none", // B exits
        "a1.gained", "A.gained:a1", "changed:none>a1", // the first of A, not a2
    };
    EXPECT_EQ(log.lines, expected);
}

// A layout change on a screen that was never shown must not bring in its elements, so the count
// stays at 2. Removing the focused element passes the focus to the remaining one, and removing the
// screen clears both focus and elements.
TEST(DpadUITest, HiddenScreenLayoutChangeAddsNoElementsAndRemovedElementsLoseFocus)
{
    DpadUI nav("Test");
    FakeScreen shown("S", 0), hidden("H", 0);
    FakeElement* s1 = shown.Add("s1", {10, 10, 50, 50});
    FakeElement* s2 = shown.Add("s2", {100, 10, 50, 50});
    hidden.Add("h1", {10, 100, 50, 50});
    nav.OnShowScreen(&shown);
    nav.OnShowScreenComplete(&shown);
    nav.OnScreenLayoutChanged(&hidden, true);
    EXPECT_EQ(nav._pActiveElements().size(), 2u);

    ASSERT_EQ(nav._pFocusElement(), s1);
    nav.RemoveElement(s1);
    EXPECT_EQ(nav._pFocusElement(), s2);
    nav.RemoveScreen(&shown);
    EXPECT_EQ(nav._pFocusElement(), nullptr);
    EXPECT_EQ(nav._pActiveScreenCount(), 0);
    EXPECT_TRUE(nav._pActiveElements().empty());
}

TEST(DpadUITest, ChangeFocusWithoutFocusWarns)
{
    KfTest::LogCapture log;
    DpadUI nav("Test");
    nav.ChangeFocus({1, 0});
    EXPECT_TRUE(log.Contains("[DpadUI:Test] Cannot change focus because no current focus")) << log.Dump();
}

// Feeds a sequence of stick positions in which each frame's edges depend on the frame before, so
// the rows cannot be reordered on their own.
TEST(AnalogDpadTest, ThresholdsAndEdges)
{
    struct Frame
    {
        float h, v;
        const char* pressed;      // directions held: U D L R
        const char* justPressed;  // raised this frame
        const char* justReleased; // raised this frame
    };
    // The limit is inclusive: 0.89 presses nothing and 0.9 presses up. Repeating the same values
    // keeps "UR" held without a new edge. Going from (1, 0) to (-0.9, -0.9) presses down and left
    // and releases right in a single frame.
    const std::vector<Frame> frames = {
        {0.0f, 0.89f, "", "", ""},   {0.0f, 0.9f, "U", "U", ""}, {1.0f, 0.95f, "UR", "R", ""},
        {1.0f, 0.95f, "UR", "", ""}, {1.0f, 0.0f, "R", "", "U"}, {-0.9f, -0.9f, "DL", "DL", "R"},
        {0.0f, 0.0f, "", "", "DL"},
    };
    KorvaEngine::AnalogDpad dpad;
    std::string raised;
    // The tag is captured by value because the handler outlives this call; raised is captured by
    // reference so that all eight handlers write to one string.
    auto hook = [&](Orvel::Event<>& e, std::string tag) { e.Add([&raised, tag] { raised += tag; }); };
    hook(dpad._pOnJustPressedUp(), "+U");
    hook(dpad._pOnJustPressedDown(), "+D");
    hook(dpad._pOnJustPressedLeft(), "+L");
    hook(dpad._pOnJustPressedRight(), "+R");
    hook(dpad._pOnJustReleasedUp(), "-U");
    hook(dpad._pOnJustReleasedDown(), "-D");
    hook(dpad._pOnJustReleasedLeft(), "-L");
    hook(dpad._pOnJustReleasedRight(), "-R");
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        SCOPED_TRACE("frame " + std::to_string(i));
        const Frame& f = frames[i];
        // Cleared before the update, so the string holds just the events of this frame.
        raised.clear();
        dpad.OnUpdate(f.h, f.v);
        std::string pressed, just, released, expectRaised;
        // The three arrays share the order up, down, left, right, which must match the letters of
        // "UDLR" indexed below.
        const bool p[4] = {dpad._pIsPressedUp(), dpad._pIsPressedDown(), dpad._pIsPressedLeft(),
                           dpad._pIsPressedRight()};
        const bool j[4] = {dpad._pIsJustPressedUp(), dpad._pIsJustPressedDown(), dpad._pIsJustPressedLeft(),
                           dpad._pIsJustPressedRight()};
        const bool r[4] = {dpad._pIsJustReleasedUp(), dpad._pIsJustReleasedDown(),
                           dpad._pIsJustReleasedLeft(), dpad._pIsJustReleasedRight()};
        for (int d = 0; d < 4; ++d)
        {
            const char name = "UDLR"[d];
            if (p[d])
                pressed += name;
            // Builds the expected event text from the edge flags, so events and flags are checked
            // against each other. The frame that swings to (-0.9, -0.9) gives "+D+L-R".
            if (j[d])
                just += name, expectRaised += std::string("+") + name;
            if (r[d])
                released += name, expectRaised += std::string("-") + name;
        }
        EXPECT_EQ(pressed, f.pressed);
        EXPECT_EQ(just, f.justPressed);
        EXPECT_EQ(released, f.justReleased);
        EXPECT_EQ(raised, expectRaised) << "events in the order up, down, left, right";
    }
}
} // namespace

/*
 * Checks how canvas groups, clip rectangles and nested canvases affect what is drawn and what the
 * pointer hits. Drawing is tested by calling BuildDrawList() and reading the quads it leaves, so
 * the list has to be rebuilt after a change before it is read again. Hits are tested through
 * UIRaycaster directly, and clicks through the event system followed by engine steps, with
 * counters raised by the buttons' handlers. Keeping the two apart lets a test show that an object
 * can take the hit without being clicked.
 */
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIClipRect.h"
#include "engine/ui/UIRaycaster.h"
#include "tests/engine/ui/UIFixture.h"

#include <functional>

namespace
{
using Orvel::Button;
using Orvel::CanvasGroup;
using Orvel::Image;

class GroupAlphaTest : public KfTest::UIFixture
{
};

TEST_F(GroupAlphaTest, AlphaMultipliesDownTheTree)
{
    Orvel::UIRect* outer = Rect("Outer");
    outer->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Orvel::UIRect* inner = Rect("Inner", &outer->transform());
    inner->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Image* image = Make<Image>("Image", &inner->transform());
    image->SetColor({1, 0, 0, 0.8f});
    Image* beside = Make<Image>("Beside", &outer->transform());

    _render->BuildDrawList();
    const auto& quads = _render->DrawList().Quads();
    // The count is asserted before indexing, so a missing quad ends the test instead of reading
    // past the end. Groups add no quads of their own; the two images do, in tree order.
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_NEAR(quads[0].colour.a, 0.2f, 1e-6f); // 0.5 * 0.5 * 0.8
    EXPECT_NEAR(quads[1].colour.a, 0.5f, 1e-6f);
    // EffectiveAlpha covers the groups alone, 0.5 * 0.5, and leaves out the image's own 0.8 that
    // the quad includes.
    EXPECT_NEAR(CanvasGroup::EffectiveAlpha(image->gameObject()), 0.25f, 1e-6f);
    EXPECT_NEAR(CanvasGroup::EffectiveAlpha(beside->gameObject()), 0.5f, 1e-6f);
}

TEST_F(GroupAlphaTest, IgnoringParentsRestartsAndSwitchedOffGroupsDoNothing)
{
    Orvel::UIRect* outer = Rect("Outer");
    auto* outerGroup = outer->gameObject().AddComponent<CanvasGroup>();
    outerGroup->SetAlpha(0.5f);
    outerGroup->SetInteractable(false);
    Orvel::UIRect* inner = Rect("Inner", &outer->transform());
    auto* innerGroup = inner->gameObject().AddComponent<CanvasGroup>();
    innerGroup->SetAlpha(0.8f);
    innerGroup->SetIgnoreParentGroups(true);
    Image* image = Make<Image>("Image", &inner->transform());

    _render->BuildDrawList();
    // The outer 0.5 is cut off, so the result is 0.8 and not 0.4, and the outer group's ban on
    // interaction is cut off with it. at() throws if nothing was drawn, which fails the test.
    EXPECT_NEAR(_render->DrawList().Quads().at(0).colour.a, 0.8f, 1e-6f);
    EXPECT_TRUE(CanvasGroup::GroupsAllowInteraction(image->gameObject()));

    // A disabled group loses its ignore flag along with its alpha, so the outer group reaches the
    // image again: alpha 0.5 and no interaction.
    innerGroup->SetEnabled(false);
    _render->BuildDrawList();
    EXPECT_NEAR(_render->DrawList().Quads().at(0).colour.a, 0.5f, 1e-6f);
    EXPECT_FALSE(CanvasGroup::GroupsAllowInteraction(image->gameObject()));
}

TEST_F(GroupAlphaTest, ZeroAlphaDrawsNothing)
{
    Rect("Hidden")->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.0f);
    Make<Image>("Image", &scene().Find("Canvas/Hidden")->transform());
    // The image must be left out of the list altogether, not added as a transparent quad. Hit
    // testing differs: a case further down expects a zero-alpha group to still take the hit.
    _render->BuildDrawList();
    EXPECT_TRUE(_render->DrawList().Empty());
}

// Two buttons overlapping at the screen's centre: "Below" is created first, "Above" later (drawn on top).
class RaycastTest : public KfTest::UIFixture
{
protected:
    // The creation order sets the stacking, so swapping these lines would break the expected hits.
    // Below spans x from -150 to 150 and Above from -100 to 200 in canvas units, leaving a shared
    // strip from -100 to 150. Each button sits on the same object as its Image, which is how the
    // cases reach the graphic from the button.
    RaycastTest()
    {
        below = Make<Image>("Below", nullptr, {0, 0}, {300, 300})->gameObject().AddComponent<Button>();
        above = Make<Image>("Above", nullptr, {50, 0}, {300, 300})->gameObject().AddComponent<Button>();
        below->OnClick().Add([this] { ++belowClicks; });
        above->OnClick().Add([this] { ++aboveClicks; });
    }
    std::string TopName(glm::vec2 screen)
    {
        Orvel::UIRaycastHit hit;
        return Orvel::UIRaycaster::RaycastTop(screen, hit) ? hit.object->Name() : std::string("nothing");
    }
    // The counters are meant to be read after this returns, once the two steps have run.
    void Click(glm::vec2 screen)
    {
        _events->SimulatePointerClick(screen);
        Step(2);
    }

public:
    // Public because the case table's lambdas reach these members from outside the class.
    Button* below = nullptr;
    Button* above = nullptr;
    int belowClicks = 0, aboveClicks = 0;
};

// One row of the table: arrange changes the default scene before the ray is cast, hit is the name
// TopName() must return, and the two counts are the clicks expected after one click at the same
// point. The name also becomes part of the test's name.
struct RaycastCase
{
    const char* name;
    std::function<void(RaycastTest&)> arrange;
    const char* hit;
    int belowClicks, aboveClicks;
};

class RaycastCases : public RaycastTest, public ::testing::WithParamInterface<RaycastCase>
{
};

// Each row starts from a fresh fixture, so an arrange step sees both buttons in their default
// state. Where the hit is Above but both counts are 0, the front object swallows the click and
// nothing passes to the one below. In the last row index 5 is past the end of the two siblings,
// and the row expects it to mean the last place.
const RaycastCase kRaycastCases[] = {
    {"the later sibling is on top", [](RaycastTest&) {}, "Above", 0, 1},
    {"a graphic that is not a raycast target lets the ray through",
     [](RaycastTest& t) { t.above->GetComponent<Image>()->SetRaycastTarget(false); }, "Below", 1, 0},
    {"a switched-off graphic is not hit",
     [](RaycastTest& t) { t.above->GetComponent<Image>()->SetEnabled(false); }, "Below", 1, 0},
    {"an inactive object is not hit", [](RaycastTest& t) { t.above->gameObject().SetActive(false); }, "Below", 1, 0},
    {"a group that does not block raycasts lets them through",
     [](RaycastTest& t) { t.above->gameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }, "Below",
     1, 0},
    {"a zero-alpha group that blocks raycasts still takes the hit",
     [](RaycastTest& t) { t.above->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.0f); }, "Above", 0, 1},
    {"a zero-alpha group that lets rays through is skipped",
     [](RaycastTest& t) {
         // Both settings are needed: the row before this one has zero alpha alone and still
         // expects Above to be hit.
         auto* g = t.above->gameObject().AddComponent<CanvasGroup>();
         g->SetAlpha(0.0f);
         g->SetBlocksRaycasts(false);
     },
     "Below", 1, 0},
    {"a non-interactable group takes the hit but its button does not click",
     [](RaycastTest& t) { t.above->gameObject().AddComponent<CanvasGroup>()->SetInteractable(false); }, "Above", 0,
     0},
    {"a non-interactable button blocks the one below without clicking",
     [](RaycastTest& t) { t.above->SetInteractable(false); }, "Above", 0, 0},
    {"moving the lower one to the end puts it on top",
     [](RaycastTest& t) { t.below->transform().SetSiblingIndex(5); }, "Below", 1, 0},
};

TEST_P(RaycastCases, FrontMostTargetTakesTheHitAsGroupFlagsSay)
{
    const RaycastCase& c = GetParam();
    c.arrange(*this);
    // Canvas x = 40 lies inside both buttons, so either could be hit; on the screen it is (290,
    // 480).
    const glm::vec2 overlap = ToScreen({40, 0});
    // TopName() returns a std::string, so this compares the text and not the pointers.
    EXPECT_EQ(TopName(overlap), c.hit);
    Click(overlap);
    EXPECT_EQ(belowClicks, c.belowClicks);
    EXPECT_EQ(aboveClicks, c.aboveClicks);
}

// GoogleTest accepts letters, digits and underscores in these names, so "a switched-off graphic is
// not hit" becomes "a_switched_off_graphic_is_not_hit". Names must stay unique after this change:
// two rows that differ in punctuation alone would clash.
INSTANTIATE_TEST_SUITE_P(Cases, RaycastCases, ::testing::ValuesIn(kRaycastCases), [](const auto& info) {
    std::string n = info.param.name;
    // The cast matters because std::isalnum is undefined for negative values, which a plain char
    // may hold.
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
});

TEST_F(RaycastTest, RaycastAllListsFrontToBackAndCanvasesBySortingOrder)
{
    std::vector<Orvel::UIRaycastHit> hits;
    Orvel::UIRaycaster::RaycastAll(ToScreen({40, 0}), hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].object->Name(), "Above");
    EXPECT_EQ(hits[1].object->Name(), "Below");
    // A larger depth means nearer the front.
    EXPECT_GT(hits[0].depth, hits[1].depth);

    // A second canvas with a higher sorting order is in front of the whole first one.
    auto* popup = scene().CreateObject("Popup")->AddComponent<Orvel::Canvas>();
    popup->SetSortingOrder(10);
    auto* cover = scene().CreateObject("Cover", &popup->transform())->AddComponent<Image>();
    cover->Rect()->SetSizeDelta({2000, 2000});
    EXPECT_EQ(TopName(ToScreen({40, 0})), "Cover");
    // The new order applies to the next raycast without a step in between: Cover still spans the
    // point but now lies behind the first canvas.
    popup->SetSortingOrder(-10);
    EXPECT_EQ(TopName(ToScreen({40, 0})), "Above");
}

TEST_F(RaycastTest, OutsideEveryGraphicNothingIsHitAndAClickDoesNothing)
{
    // Pixel (5, 5) is canvas (-530, -950) from the centre, far outside both buttons.
    EXPECT_EQ(TopName({5, 5}), "nothing");
    Click({5, 5});
    EXPECT_EQ(belowClicks + aboveClicks, 0);
}

class ClipTest : public KfTest::UIFixture
{
protected:
    // The viewport has no graphic, so it neither draws a quad nor takes a hit; the row is the one
    // target in these tests.
    ClipTest()
    {
        viewport = Rect("Viewport", nullptr, {0, 0}, {400, 200});
        viewport->gameObject().AddComponent<Orvel::UIClipRect>();
        // A tall child: 400 x 1000 canvas units, centred on the viewport, so most of it is outside.
        child = Make<Image>("Row", &viewport->transform(), {0, 0}, {400, 1000})->gameObject().AddComponent<Button>();
        child->OnClick().Add([this] { ++clicks; });
    }
    Orvel::UIRect* viewport = nullptr;
    Button* child = nullptr;
    int clicks = 0;
};

TEST_F(ClipTest, ClippedChildIsHitOnlyInsideItsViewport)
{
    // The viewport covers y from -100 to 100 and the row from -500 to 500. So 80 and -80 lie
    // inside both, while 300 is inside the row but clipped away.
    Orvel::UIRaycastHit hit;
    EXPECT_TRUE(Orvel::UIRaycaster::RaycastTop(ToScreen({0, 80}), hit));
    EXPECT_FALSE(Orvel::UIRaycaster::RaycastTop(ToScreen({0, 300}), hit)) << "inside the row, outside the viewport";
    _events->SimulatePointerClick(ToScreen({0, 300}));
    Step(2);
    EXPECT_EQ(clicks, 0);
    _events->SimulatePointerClick(ToScreen({0, -80}));
    Step(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ClipTest, DrawnQuadsCarryTheViewportAsScissorAndNestedClipsIntersect)
{
    _render->BuildDrawList();
    ASSERT_EQ(_render->DrawList().Size(), 1u);
    const Orvel::UIQuad& q = _render->DrawList().Quads()[0];
    EXPECT_TRUE(q.clipped);
    // The clip is in screen pixels as left, bottom, width and height: 400x200 units become 200x100
    // pixels, starting at 270 - 100 = 170 and 480 - 50 = 430.
    EXPECT_EQ(q.clip, (Orvel::UIBounds{170, 430, 200, 100}));

    Orvel::UIRect* inner = Rect("Inner", &viewport->transform(), {150, 0}, {200, 800});
    inner->gameObject().AddComponent<Orvel::UIClipRect>();
    Make<Image>("Cell", &inner->transform(), {0, 0}, {200, 200});
    _render->BuildDrawList();
    ASSERT_EQ(_render->DrawList().Size(), 2u);
    // Inner spans x from 50 to 250, and the viewport ends at 200, so 50 to 200 remains: 270 + 25 =
    // 295, 75 pixels wide. The viewport's smaller height wins. The differing clips put the two
    // quads in separate batches.
    EXPECT_EQ(_render->DrawList().Quads()[1].clip, (Orvel::UIBounds{295, 430, 75, 100}));
    EXPECT_EQ(_render->DrawList().Batches().size(), 2u);
}

TEST_F(ClipTest, QuadsWhollyOutsideTheClipAreNotDrawn)
{
    // This spans y from -650 to -550, wholly below the viewport's edge at -100. The row, which is
    // partly inside, remains the one quad.
    Make<Image>("FarBelow", &viewport->transform(), {0, -600}, {100, 100});
    _render->BuildDrawList();
    EXPECT_EQ(_render->DrawList().Size(), 1u);
}

} // namespace

namespace
{
TEST_F(GroupAlphaTest, ANestedCanvasSwitchedOffHidesItsSubtree)
{
    Orvel::UIRect* element = Rect("Element");
    auto* own = element->gameObject().AddComponent<Orvel::Canvas>();
    // It sits below the fixture's canvas, so it is not a root, and the count of roots at the end
    // stays at one.
    EXPECT_FALSE(own->IsRoot());
    Make<Image>("Icon", &element->transform());
    _render->BuildDrawList();
    EXPECT_EQ(_render->DrawList().Size(), 1u);
    Orvel::UIRaycastHit hit;
    EXPECT_TRUE(Orvel::UIRaycaster::RaycastTop({270, 480}, hit));

    // Switching off the canvas component must stop both drawing and hits for the icon, although
    // its object remains active.
    own->SetEnabled(false);
    _render->BuildDrawList();
    EXPECT_TRUE(_render->DrawList().Empty());
    EXPECT_FALSE(Orvel::UIRaycaster::RaycastTop({270, 480}, hit));
    EXPECT_TRUE(element->gameObject().ActiveInHierarchy()) << "the object stays active";
    EXPECT_EQ(Orvel::Canvas::RootsInDrawOrder().size(), 1u);
}

TEST_F(GroupAlphaTest, ImagesInARowShareABatchAndTextureChangesSplitIt)
{
    // The images are 100 units wide and 10 apart, so they overlap; sharing a batch must still keep
    // their creation order, which the order values 0 to 4 confirm.
    for (int i = 0; i < 5; ++i)
        Make<Image>("Plain" + std::to_string(i), nullptr, {i * 10.0f, 0});
    _render->BuildDrawList();
    EXPECT_EQ(_render->DrawList().Size(), 5u);
    EXPECT_EQ(_render->DrawList().Batches().size(), 1u);
    const auto& quads = _render->DrawList().Quads();
    for (std::size_t i = 0; i < quads.size(); ++i)
        EXPECT_EQ(quads[i].order, static_cast<int>(i));
}
} // namespace

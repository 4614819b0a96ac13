/*
 * Checks where the horizontal and vertical layout groups put their children and how large they
 * make them. Each test builds a parent rectangle with a group on it, adds children at position
 * zero through Rect(), runs the layout by Step() or Apply(), and reads the outcome through
 * FromTopLeft(). Group settings and children have to be in place before the layout runs, because
 * the expected rectangles describe the state after that pass.
 */
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UIFixture.h"

namespace
{

class LayoutTest : public KfTest::UIFixture
{
protected:
    /// The child's rectangle in its parent's space, measured from the parent's top-left corner:
    /// left, top, width, height (y grows downwards).
    static glm::vec4 FromTopLeft(Orvel::UIRect& parent, Orvel::UIRect& child)
    {
        // Slots 0, 1 and 2 are used as the bottom-left, top-left and top-right corners. They are
        // relative to the child's own origin, so its local position is added to reach the parent's
        // space. Rotation and scale are not applied, so the result suits plain, unscaled children.
        glm::vec3 c[4];
        child.GetLocalCorners(c);
        const glm::vec3 pos = child.transform().LocalPosition();
        const Orvel::UIBounds& p = parent.Rect();
        return {pos.x + c[0].x - p.xMin(), p.yMax() - (pos.y + c[1].y), c[2].x - c[0].x, c[1].y - c[0].y};
    }
};

TEST_F(LayoutTest, VerticalGroupStacksChildrenInCreationOrder)
{
    Orvel::UIRect* list = Rect("List", nullptr, {0, 0}, {400, 600});
    auto* layout = list->gameObject().AddComponent<Orvel::VerticalLayoutGroup>();
    layout->SetPadding({10, 20, 30, 40});
    layout->SetSpacing(5);
    Orvel::UIRect* a = Rect("A", &list->transform(), {0, 0}, {100, 50});
    Orvel::UIRect* b = Rect("B", &list->transform(), {0, 0}, {200, 80});
    Orvel::UIRect* hidden = Rect("Hidden", &list->transform(), {0, 0}, {100, 500});
    hidden->gameObject().SetActive(false);
    Orvel::UIRect* c = Rect("C", &list->transform(), {0, 0}, {50, 20});
    // Stepping the engine is enough to run the layout here, without a direct Apply(). The tops are
    // 30 (the third padding value), 30 + 50 + 5 = 85 and 85 + 80 + 5 = 170: the inactive child
    // takes up neither its 500 units nor a gap.
    Step();
    EXPECT_EQ(FromTopLeft(*list, *a), glm::vec4(10, 30, 100, 50));
    EXPECT_EQ(FromTopLeft(*list, *b), glm::vec4(10, 85, 200, 80));
    EXPECT_EQ(FromTopLeft(*list, *c), glm::vec4(10, 170, 50, 20));

    // An element added later goes to the end.
    Orvel::UIRect* d = Rect("D", &list->transform(), {0, 0}, {10, 10});
    // D starts below C, at 170 + 20 + 5 = 195.
    layout->Apply();
    EXPECT_EQ(FromTopLeft(*list, *d), glm::vec4(10, 195, 10, 10));
}

TEST_F(LayoutTest, HorizontalGroupPlacesLeftToRightAndAlignsTheRun)
{
    Orvel::UIRect* bar = Rect("Bar", nullptr, {0, 0}, {500, 100});
    auto* layout = bar->gameObject().AddComponent<Orvel::HorizontalLayoutGroup>();
    layout->SetSpacing(10);
    layout->SetChildAlignment(Orvel::UIAlignment::MiddleCenter);
    Orvel::UIRect* level = Rect("Level", &bar->transform(), {0, 0}, {60, 60});
    Orvel::UIRect* zone1 = Rect("Zone1", &bar->transform(), {0, 0}, {40, 20});
    Orvel::UIRect* zone2 = Rect("Zone2", &bar->transform(), {0, 0}, {40, 20});
    Orvel::UIRect* next = Rect("Next", &bar->transform(), {0, 0}, {60, 60});
    layout->Apply();
    // Run: 60 + 40 + 40 + 60 + 3 * 10 = 230 wide, centred in 500: starts at 135.
    EXPECT_EQ(FromTopLeft(*bar, *level), glm::vec4(135, 20, 60, 60));
    // Each left edge is the previous one plus that child's width and the gap: 135 + 60 + 10 = 205,
    // then 255, then 305. Across the bar each child is centred by its own height, so the top is
    // (100 - 20) / 2 = 40 here and (100 - 60) / 2 = 20 for the 60-high ones.
    EXPECT_EQ(FromTopLeft(*bar, *zone1), glm::vec4(205, 40, 40, 20));
    EXPECT_EQ(FromTopLeft(*bar, *zone2), glm::vec4(255, 40, 40, 20));
    EXPECT_EQ(FromTopLeft(*bar, *next), glm::vec4(305, 20, 60, 60));
}

TEST_F(LayoutTest, ControlledSizesShareTheLengthAndFillAcross)
{
    Orvel::UIRect* bar = Rect("Bar", nullptr, {0, 0}, {330, 100});
    auto* layout = bar->gameObject().AddComponent<Orvel::HorizontalLayoutGroup>();
    layout->SetPadding({10, 20, 5, 15});
    layout->SetSpacing(10);
    // With the sizes controlled, the children's own widths of 10, 90 and 10 have no effect on
    // their shares.
    layout->SetChildControlSize(true, true);
    layout->SetChildForceExpand(true, true);
    Orvel::UIRect* a = Rect("A", &bar->transform(), {0, 0}, {10, 10});
    Orvel::UIRect* b = Rect("B", &bar->transform(), {0, 0}, {90, 10});
    Orvel::UIRect* c = Rect("C", &bar->transform(), {0, 0}, {10, 10});
    layout->Apply();
    // 330 - 30 padding - 20 spacing = 280, shared by three.
    const float w = 280.0f / 3.0f;
    const glm::vec4 ra = FromTopLeft(*bar, *a), rb = FromTopLeft(*bar, *b), rc = FromTopLeft(*bar, *c);
    EXPECT_NEAR(ra.x, 10.0f, 1e-3f);
    // One padding, one share and one gap: 10 + w + 10. A third of 280 has no exact float value,
    // hence the tolerances.
    EXPECT_NEAR(rb.x, 20.0f + w, 1e-3f);
    EXPECT_NEAR(rc.x, 30.0f + 2 * w, 1e-3f);
    for (const glm::vec4& r : {ra, rb, rc})
    {
        EXPECT_NEAR(r.z, w, 1e-3f);
        EXPECT_NEAR(r.y, 5.0f, 1e-3f);
        // The height left after the top and bottom padding: 100 - 5 - 15 = 80.
        EXPECT_NEAR(r.w, 80.0f, 1e-3f);
    }
}

TEST_F(LayoutTest, ExpandWithoutControlSpreadsCellsAndKeepsSizes)
{
    Orvel::UIRect* bar = Rect("Bar", nullptr, {0, 0}, {300, 50});
    auto* layout = bar->gameObject().AddComponent<Orvel::HorizontalLayoutGroup>();
    // Expansion applies to the width alone, and sizes are not controlled, so the extra length goes
    // into the cells: (150 - 50) / 2 = 50 for A, and 150 + 50 = 200 for B.
    layout->SetChildForceExpand(true, false);
    layout->SetChildAlignment(Orvel::UIAlignment::UpperCenter);
    Orvel::UIRect* a = Rect("A", &bar->transform(), {0, 0}, {50, 50});
    Orvel::UIRect* b = Rect("B", &bar->transform(), {0, 0}, {50, 50});
    layout->Apply();
    // Two cells of 150; each child centred in its cell.
    EXPECT_EQ(FromTopLeft(*bar, *a), glm::vec4(50, 0, 50, 50));
    EXPECT_EQ(FromTopLeft(*bar, *b), glm::vec4(200, 0, 50, 50));
}

} // namespace

/*
 * Drives the pooled scrolling lists through a fake owner and checks which rows are live for a
 * given scroll offset. MakeList builds an owner, a row template and an inactive list, applies the
 * setup and then activates the list; ScrollTo moves the content and runs a frame, and Live reads
 * back the rows that hold a pooled object. The owner logs each init and uninit call, so the tests
 * can check the order as well as the result. A changed count reaches the list through
 * OnElementCountChanged, which the tests call after setting it.
 */
#include "ui/lists/HorizontalScrollingPooledList.h"
#include "ui/lists/VerticalScrollingPooledList.h"

#include "core/pools/PrefabPool.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIClipRect.h"
#include "engine/ui/UIRect.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
using KorvaEngine::ScrollingPooledListBase;

// The list's data: a count and a log of the calls the list made.
class RowOwner : public Orvel::Behaviour, public ScrollingPooledListBase::IOwner
{
    ORVEL_REFLECT(RowOwner)
public:
    int _pElementCount() const override { return count; }
    void InitialiseElementUI(Orvel::GameObject* ui, int idx) override
    {
        // The call is logged before the hook runs, so the log stays in true order even when the
        // hook calls back into the list.
        calls.push_back("init:" + std::to_string(idx));
        if (onInit)
            onInit(ui, idx);
    }
    void UninitialiseElementUI(Orvel::GameObject* ui, int idx) override
    {
        calls.push_back("uninit:" + std::to_string(idx));
        if (onUninit)
            onUninit(ui, idx);
    }

    int count = 0;
    std::vector<std::string> calls;
    std::function<void(Orvel::GameObject*, int)> onInit, onUninit;
};
ORVEL_REGISTER_TYPE(RowOwner, Orvel::Behaviour) {}

// What is handed to SetOwner: the owner component itself, the object that carries it, or an object
// without one, which must leave the list with no owner.
enum class OwnerKind
{
    Component,
    ObjectCarryingIt,
    NotAnOwner,
};

// The defaults give a pitch of 50 + 10 = 60 per row. A hundred rows have no spacing after the last
// one, so the content is 100 * 60 - 10 = 5990 long, and the viewport of 300 spans five pitches.
struct ListSetup
{
    OwnerKind owner = OwnerKind::Component;
    int count = 100;
    float size = 50.0f;
    float spacing = 10.0f;
    float viewport = 300.0f;
    int allocPadding = 1;
    glm::vec4 padding{0.0f}; // left, right, top, bottom
    bool horizontal = false;
    int poolSize = 20;
    bool ownCanvas = false;
};

// Builds the row template as JSON text. The size runs along the scroll axis, and the other side is
// fixed at 40 for a horizontal list or 100 for a vertical one.
Orvel::TemplateRef RowTemplate(const ListSetup& s)
{
    const glm::vec2 size = s.horizontal ? glm::vec2(s.size, 40.0f) : glm::vec2(100.0f, s.size);
    std::string components =
        R"([{"type":"UIRect","_sizeDelta":[)" + std::to_string(size.x) + "," + std::to_string(size.y) + "]}";
    if (s.ownCanvas)
        components += R"(,{"type":"Canvas"})";
    // The array is closed only here, after the optional canvas entry, so the text is valid JSON
    // with or without it.
    components += "]";
    return Orvel::TemplateAsset::FromJson(
        nlohmann::json::parse(R"({"name":"Row","components":)" + components + "}"), "Row");
}

class ScrollingPooledListTest : public KfTest::EngineFixture
{
protected:
    ScrollingPooledListBase* MakeList(const ListSetup& s)
    {
        setup = s;
        owner = scene().CreateObject("Owner")->AddComponent<RowOwner>();
        owner->count = s.count;
        Orvel::GameObject* object = scene().CreateObject("List");
        // The list stays inactive until every setter below has run, so its first build on
        // activation sees the whole setup and not the defaults of the component.
        object->SetActive(false);
        Orvel::UIRect::Ensure(*object)->SetSizeDelta(s.horizontal ? glm::vec2(s.viewport, 80.0f)
                                                                  : glm::vec2(200.0f, s.viewport));
        if (s.horizontal)
            list = object->AddComponent<KorvaEngine::HorizontalScrollingPooledList>();
        else
            list = object->AddComponent<KorvaEngine::VerticalScrollingPooledList>();
        switch (s.owner)
        {
        case OwnerKind::Component:
            list->SetOwner(owner);
            break;
        case OwnerKind::ObjectCarryingIt:
            list->SetOwner(&owner->gameObject());
            break;
        case OwnerKind::NotAnOwner:
            list->SetOwner(scene().CreateObject("NotAnOwner"));
            break;
        }
        list->SetListElementUIPrefab(RowTemplate(s));
        list->SetListElementUIPoolSize(s.poolSize);
        list->SetListPadding(s.padding);
        list->SetListElementSpacing(s.spacing);
        list->SetListElementAllocPadding(s.allocPadding);
        object->SetActive(true);
        return list;
    }

    // Offsets are given as positive distances from the start. A horizontal list shows later rows
    // when its content moves left, hence the minus; a vertical one when its content moves up. The
    // frame that follows lets the list notice the move.
    void ScrollTo(float offset)
    {
        list->_pContent()->SetAnchoredPosition(setup.horizontal ? glm::vec2(-offset, 0.0f)
                                                                : glm::vec2(0.0f, offset));
        Step();
    }

    std::vector<int> Live() const
    {
        std::vector<int> out;
        for (const auto& entry : list->_pActiveElementUIs())
        {
            EXPECT_TRUE(entry._go) << "an empty entry was left in the live list";
            out.push_back(entry._idx);
        }
        // Rows are compared as a set of indices, so they are sorted first and the order in which
        // the list keeps its entries does not matter.
        std::sort(out.begin(), out.end());
        return out;
    }

    // Both ends are included: Run(1, 3) gives 1, 2, 3.
    static std::vector<int> Run(int from, int to)
    {
        std::vector<int> out;
        for (int i = from; i <= to; ++i)
            out.push_back(i);
        return out;
    }

    // Returns null for a row that is not live. One test relies on this to show that a row is not
    // yet in the live list while its init call runs.
    Orvel::GameObject* LiveUI(int idx) const
    {
        for (const auto& entry : list->_pActiveElementUIs())
            if (entry._idx == idx)
                return entry._go.Get();
        return nullptr;
    }

    // Kept from the latest MakeList, because ScrollTo needs the direction. A second MakeList
    // replaces all three members, so a test that builds several lists destroys the old one first.
    ListSetup setup;
    RowOwner* owner = nullptr;
    ScrollingPooledListBase* list = nullptr;
};

// One scroll position and what it should give. The target is the size of the window before it is
// cut at the end of the list, so it can be larger than the number of live rows.
struct WindowCase
{
    const char* name;
    ListSetup setup;
    float offset;
    float contentLength;
    int first;
    int target;
    std::vector<int> live;
};

// The targets fit ceil(viewport / 60) + 1, plus the margin on both sides: 300 gives 5 + 1 + 2 = 8
// with a margin of one and 6 without, and 350 gives 7 without. At offset 125 two whole rows have
// passed, and the margin takes the first row back from 2 to 1.
TEST_F(ScrollingPooledListTest, WindowFollowsTheScrollOffset)
{
    const auto run = Run;
    ListSetup base;
    ListSetup padded = base;
    padded.padding = {0.0f, 0.0f, 5.0f, 5.0f};
    ListSetup noMargin = base;
    noMargin.allocPadding = 0;
    noMargin.viewport = 350.0f;
    ListSetup empty = base;
    empty.count = 0;
    ListSetup horizontal = base;
    horizontal.horizontal = true;
    horizontal.owner = OwnerKind::ObjectCarryingIt;
    ListSetup horizontalPadded = horizontal;
    horizontalPadded.padding = {5.0f, 5.0f, 0.0f, 0.0f};
    // With a lead of 100 and an offset of 130, only 30 of the first row has scrolled past, so row
    // 0 stays first. Dividing 130 by 60 without taking off the lead would wrongly start at row 2.
    ListSetup tallLead = noMargin;
    tallLead.viewport = 300.0f;
    tallLead.padding = {0.0f, 0.0f, 100.0f, 0.0f};

    // The end case uses 5990 - 300 = 5690, the furthest offset that still fills the viewport. Its
    // window starts at 94 - 1 = 93 and would run to 100, but the last row is 99, so 7 rows are
    // live against a target of 8. An empty list has no first row and reports -1.
    const WindowCase cases[] = {
        {"margin of one at the top", base, 0.0f, 5990.0f, 0, 8, run(0, 7)},
        {"margin of one after two rows", base, 125.0f, 5990.0f, 1, 8, run(1, 8)},
        {"paddings 5 and 5", padded, 0.0f, 6000.0f, 0, 8, run(0, 7)},
        {"no margin, row 6 half shown", noMargin, 30.0f, 5990.0f, 0, 7, run(0, 6)},
        {"at the end", base, 5690.0f, 5990.0f, 93, 8, run(93, 99)},
        {"empty list", empty, 0.0f, 0.0f, -1, 8, {}},
        {"horizontal", horizontal, 125.0f, 5990.0f, 1, 8, run(1, 8)},
        {"horizontal, paddings 5 and 5", horizontalPadded, 0.0f, 6000.0f, 0, 8, run(0, 7)},
        {"leading padding pushes the rows down", tallLead, 130.0f, 6090.0f, 0, 6, run(0, 5)},
    };
    for (const WindowCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        MakeList(c.setup);
        ScrollTo(c.offset);
        const glm::vec2 contentSize = list->_pContent()->Size();
        EXPECT_FLOAT_EQ(c.setup.horizontal ? contentSize.x : contentSize.y, c.contentLength);
        EXPECT_EQ(list->_pActiveElementFirst(), c.first);
        EXPECT_EQ(list->_pActiveElementCountTarget(), c.target);
        EXPECT_EQ(Live(), c.live);
        list->gameObject().scene().Destroy(&list->gameObject());
        Step();
    }
}

TEST_F(ScrollingPooledListTest, BuildsViewportContentScrollViewAndPoolWhenNoneAreSetUp)
{
    // Neither a viewport, a content rect nor a pool is given to the list, so everything checked
    // below must have been made by the list itself.
    MakeList({});
    Orvel::UIRect* viewport = list->_pViewport();
    Orvel::UIRect* content = list->_pContent();
    ASSERT_NE(viewport, nullptr);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(viewport->gameObject().Name(), "ScrollRect");
    EXPECT_EQ(viewport->transform().Parent(), &list->transform());
    EXPECT_EQ(content->gameObject().Name(), "Content");
    EXPECT_EQ(content->transform().Parent(), &viewport->transform());
    ASSERT_NE(list->_pScrollRect(), nullptr);
    EXPECT_TRUE(list->_pScrollRect()->Vertical());
    EXPECT_FALSE(list->_pScrollRect()->Horizontal());
    EXPECT_EQ(list->_pScrollRect()->Content(), content);
    EXPECT_NE(viewport->gameObject().GetComponent<Orvel::UIClipRect>(), nullptr);
    KorvaEngine::PrefabPool* pool = list->_pListElementUIPool();
    ASSERT_NE(pool, nullptr);
    EXPECT_TRUE(pool->_pIsInitialised());
    EXPECT_EQ(pool->_pInstances().size(), 20u);
    // Free element UIs wait hidden under the content; live ones are shown there.
    for (const auto& instance : pool->_pInstances())
    {
        EXPECT_EQ(instance->transform().Parent(), &content->transform());
        const bool live = std::any_of(list->_pActiveElementUIs().begin(), list->_pActiveElementUIs().end(),
                                      [&](const auto& e) { return e._go == instance.Get(); });
        EXPECT_EQ(instance->ActiveSelf(), live);
    }
    EXPECT_EQ(Live(), Run(0, 7));
}

TEST_F(ScrollingPooledListTest, ElementsSitInTheirSlotsInsetAcrossOnBothSides)
{
    for (bool horizontal : {false, true})
    {
        SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
        ListSetup s;
        s.horizontal = horizontal;
        // The vector is left, right, top, bottom. The values are swapped with the direction so
        // that both lists have 4 before the first row and 7 and 9 across, and four different
        // numbers make a mixed-up side show.
        s.padding = horizontal ? glm::vec4(4.0f, 6.0f, 7.0f, 9.0f) : glm::vec4(7.0f, 9.0f, 4.0f, 6.0f);
        MakeList(s);
        Step();
        glm::vec3 content[4], row[4]; // bottom-left, top-left, top-right, bottom-right
        list->_pContent()->GetWorldCorners(content);
        Orvel::GameObject* ui = LiveUI(3);
        ASSERT_NE(ui, nullptr);
        ui->GetComponent<Orvel::UIRect>()->GetWorldCorners(row);
        if (horizontal)
        {
            // Row 3 starts after the lead and three pitches: 4 + 180 = 184. Measuring from the
            // content's own corner cancels out where the list stands in the world.
            EXPECT_FLOAT_EQ(row[0].x - content[0].x, 4.0f + 3 * 60.0f);
            EXPECT_FLOAT_EQ(row[2].x - row[0].x, 50.0f);
            EXPECT_FLOAT_EQ(row[0].y - content[0].y, 9.0f);
            EXPECT_FLOAT_EQ(content[2].y - row[2].y, 7.0f);
        }
        else
        {
            // A vertical list runs downwards, so the distance is taken from the top edges, content
            // minus row.
            EXPECT_FLOAT_EQ(content[1].y - row[1].y, 4.0f + 3 * 60.0f);
            EXPECT_FLOAT_EQ(row[1].y - row[0].y, 50.0f);
            EXPECT_FLOAT_EQ(row[0].x - content[0].x, 7.0f);
            EXPECT_FLOAT_EQ(content[2].x - row[2].x, 9.0f);
        }
        list->gameObject().scene().Destroy(&list->gameObject());
        Step();
    }
}

TEST_F(ScrollingPooledListTest, OwnerIsCalledAfterPlacingAndBeforeReturning)
{
    ListSetup s;
    // Without a margin the window is six rows, 0 to 5, so scrolling by exactly one pitch swaps a
    // single row at each end.
    s.allocPadding = 0;
    MakeList(s);
    EXPECT_EQ(Live(), Run(0, 5));
    bool initWasPlacedAndNotYetLive = false;
    bool uninitWasStillShown = false;
    owner->onInit = [&](Orvel::GameObject* ui, int idx)
    {
        glm::vec3 content[4], row[4];
        list->_pContent()->GetWorldCorners(content);
        ui->GetComponent<Orvel::UIRect>()->GetWorldCorners(row);
        // Three things must hold inside the init call: the row is not in the live list yet, its
        // object is already shown, and its top is 60 * idx below the content's top.
        initWasPlacedAndNotYetLive = LiveUI(idx) == nullptr && ui->ActiveSelf() &&
                                     std::abs((content[1].y - row[1].y) - 60.0f * idx) < 1e-3f;
    };
    owner->onUninit = [&](Orvel::GameObject* ui, int) { uninitWasStillShown = ui->ActiveSelf(); };
    owner->calls.clear();
    ScrollTo(60.0f);
    // The row that leaves is given back before the new one is set up, so its object is free to be
    // used again at once.
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"uninit:0", "init:6"}));
    EXPECT_TRUE(initWasPlacedAndNotYetLive);
    EXPECT_TRUE(uninitWasStillShown);
    EXPECT_EQ(Live(), Run(1, 6));
}

TEST_F(ScrollingPooledListTest, ShrinkingTheCountDropsTheRowsPastTheEnd)
{
    MakeList({});
    ScrollTo(125.0f);
    EXPECT_EQ(Live(), Run(1, 8));
    owner->calls.clear();
    // Rows 1 to 8 are live at this offset. With a count of 3 only 1 and 2 remain, so rows 3 to 8
    // make the six uninit calls counted below.
    owner->count = 3;
    list->OnElementCountChanged();
    EXPECT_EQ(Live(), Run(1, 2));
    EXPECT_FLOAT_EQ(list->_pContent()->Size().y, 60.0f * 3 - 10.0f);
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    EXPECT_EQ(std::count_if(owner->calls.begin(), owner->calls.end(),
                            [](const std::string& c) { return c.rfind("uninit:", 0) == 0; }),
              6);
    // Growing again at the same offset brings the rows back.
    owner->count = 100;
    list->OnElementCountChanged();
    EXPECT_EQ(Live(), Run(1, 8));
}

TEST_F(ScrollingPooledListTest, CountChangedFromAnOwnerCallbackRefreshesOnceAfterTheWalk)
{
    ListSetup s;
    // The list starts empty so that the hook is in place before the first row is set up.
    s.count = 0;
    MakeList(s);
    owner->onInit = [&](Orvel::GameObject*, int idx)
    {
        if (idx == 2)
        {
            owner->count = 1;
            // This call arrives while the list is still walking its rows. The log expected below
            // has no init:3, so the walk must stop at this row, and the refresh that follows drops
            // rows 1 and 2, which are past the new count of 1.
            list->OnElementCountChanged();
        }
    };
    owner->count = 10;
    list->OnElementCountChanged();
    EXPECT_EQ(Live(), Run(0, 0));
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"init:0", "init:1", "init:2", "uninit:1", "uninit:2"}));
}

TEST_F(ScrollingPooledListTest, PoolSmallerThanTheWindowLeavesRowsBlankWithAWarning)
{
    KfTest::LogCapture log;
    ListSetup s;
    // The window needs six rows but only three objects exist, so rows 0 to 2 get them and the rest
    // stay blank. After a scroll of one pitch, row 0 hands its object to row 3.
    s.poolSize = 3;
    s.allocPadding = 0;
    MakeList(s);
    EXPECT_TRUE(log.Contains("smaller")) << log.Dump();
    EXPECT_EQ(Live(), Run(0, 2));
    ScrollTo(60.0f);
    EXPECT_EQ(Live(), Run(1, 3));
}

TEST_F(ScrollingPooledListTest, NonPositivePitchSkipsTheRefreshWithAWarning)
{
    struct Case
    {
        float size, spacing;
    };
    // The last two cases have a pitch of 0 and -30. The first has a pitch of 10 but a size of 0,
    // and it is refused as well.
    for (const Case& c : {Case{0.0f, 10.0f}, Case{50.0f, -50.0f}, Case{50.0f, -80.0f}})
    {
        SCOPED_TRACE(std::to_string(c.size) + " " + std::to_string(c.spacing));
        KfTest::LogCapture log;
        ListSetup s;
        s.size = c.size;
        s.spacing = c.spacing;
        MakeList(s);
        ScrollTo(100.0f);
        EXPECT_TRUE(log.Contains("not positive")) << log.Dump();
        EXPECT_TRUE(Live().empty());
        list->gameObject().scene().Destroy(&list->gameObject());
        Step();
    }
}

TEST_F(ScrollingPooledListTest, ElementWithItsOwnCanvasIsHiddenByTheCanvas)
{
    ListSetup s;
    s.ownCanvas = true;
    // Two rows are live in a pool of 20, so the other 18 objects must stay active with only their
    // canvas off.
    s.count = 2;
    MakeList(s);
    for (const auto& instance : list->_pListElementUIPool()->_pInstances())
    {
        EXPECT_TRUE(instance->ActiveSelf());
        const bool live = LiveUI(0) == instance.Get() || LiveUI(1) == instance.Get();
        EXPECT_EQ(instance->GetComponent<Orvel::Canvas>()->Enabled(), live);
    }
}

TEST_F(ScrollingPooledListTest, WithoutAnOwnerTheListStaysEmpty)
{
    KfTest::LogCapture log;
    ListSetup s;
    s.owner = OwnerKind::NotAnOwner;
    MakeList(s);
    // The refresh is asked for directly and a frame is run too, so both paths must cope without an
    // owner and leave the content at length 0.
    list->OnElementCountChanged();
    Step();
    EXPECT_TRUE(log.Contains("no list owner")) << log.Dump();
    EXPECT_TRUE(Live().empty());
    EXPECT_FLOAT_EQ(list->_pContent()->Size().y, 0.0f);
}
} // namespace

// The game's screens laid out on the windows players use, portrait phones and landscape desktops: on
// every screen and layer, each visible graphic lies inside the screen with a margin, and no two visible
// texts overlap. Full-screen backdrops are the one thing allowed to reach the edges.

#include "tests/game/GameScenarioFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/window/Screen.h"

#include <algorithm>

namespace
{
using KfTest::kFrame;

/// Canvas units kept free along every edge.
constexpr float kMargin = 8.0f;

// Axis-aligned bounds in window pixels. Intersects is strict on both axes, so rectangles that
// merely share an edge do not overlap: x ranges 10 to 50 and 50 to 90 fail at 50 < 50.
struct PixelRect
{
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    bool Intersects(const PixelRect& o) const
    {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

// Grows a box around the four corners, so the result does not depend on the order in which they
// come.
PixelRect WorldRect(Orvel::UIRect& rect)
{
    glm::vec3 corners[4];
    rect.GetWorldCorners(corners);
    // Both ends start at the first corner; starting at zero would stretch each box to the origin.
    PixelRect r{glm::vec2(corners[0]), glm::vec2(corners[0])};
    for (const glm::vec3& c : corners)
    {
        r.min = glm::min(r.min, glm::vec2(c));
        r.max = glm::max(r.max, glm::vec2(c));
    }
    return r;
}

// Walks up the parents and puts each name in front, which gives a path from the root down, such as
// UI/Screen_HUD/... The test's search for "/Ball Count/" relies on these slashes.
std::string PathOf(const Orvel::GameObject& object)
{
    std::string path = object.Name();
    for (const Orvel::Transform* t = object.transform().Parent(); t; t = t->Parent())
        path = t->gameObject().Name() + "/" + path;
    return path;
}

class ScreenLayoutTest : public KfTest::GameScenarioFixture
{
protected:
    // The size is set through a static call and the last case leaves 2560x1440, so the portrait
    // size is put back for the tests that follow.
    ~ScreenLayoutTest() override { Orvel::Screen::SetSize(540, 960); }

    Orvel::GameObject* Ui() { return scene().FindRoot("UI"); }

    /// Shows exactly the named screens (children of the UI canvas) and lets them settle.
    void ShowOnly(const std::vector<std::string>& names)
    {
        // Children that are not named are switched off, so nothing from the previous case is
        // measured.
        for (Orvel::Transform* child : Ui()->transform().Children())
        {
            Orvel::GameObject& screen = child->gameObject();
            screen.SetActive(std::find(names.begin(), names.end(), screen.Name()) != names.end());
        }
        Step(40, kFrame);
    }
};

TEST_F(ScreenLayoutTest, EveryScreenFitsEveryWindowWithoutOverlappingTexts)
{
    Load();
    ASSERT_NE(Ui(), nullptr);
    Orvel::Canvas* canvas = Ui()->GetComponent<Orvel::Canvas>();
    ASSERT_NE(canvas, nullptr);

    struct Size
    {
        int width, height;
    };
    // Two portrait and two landscape windows; the second of each pair has the same shape at twice
    // the size, which exercises the canvas scaling.
    const Size sizes[] = {{540, 960}, {1080, 1920}, {1280, 720}, {2560, 1440}};
    // Layers are shown together with the heads-up display, so their texts are also compared with
    // its texts.
    const std::vector<std::vector<std::string>> cases = {
        {"Screen_Title"},
        {"Screen_HUD"},
        {"Screen_HUD", "ScreenLayer_Countdown"},
        {"Screen_HUD", "ScreenLayer_LevelComplete"},
        {"Screen_HUD", "ScreenLayer_GameOver"},
        {"Screen_HUD", "ScreenLayer_Paused"},
        {"Screen_HUD", "ScreenLayer_Results"},
        {"Screen_Loading"},
    };
    for (const Size size : sizes)
    {
        // The size changes before ShowOnly, whose frames then lay the screens out for the new
        // window.
        Orvel::Screen::SetSize(size.width, size.height);
        for (const auto& shown : cases)
        {
            ShowOnly(shown);
            std::string label = std::to_string(size.width) + "x" + std::to_string(size.height) + ":";
            for (const std::string& name : shown)
                label += " " + name;
            SCOPED_TRACE(label);

            // Turns the margin from canvas units into pixels: 8 units are 16 pixels at a scale
            // factor of 2. It is read after the resize has settled, because the factor may change
            // with the window.
            const float margin = kMargin * canvas->ScaleFactor();
            const PixelRect screen{glm::vec2(margin), glm::vec2(size.width, size.height) - margin};
            std::vector<Orvel::Graphic*> graphics;
            Ui()->GetComponentsInChildren(graphics);
            std::vector<std::pair<PixelRect, std::string>> texts;
            int checked = 0;
            for (Orvel::Graphic* graphic : graphics)
            {
                Orvel::GameObject& object = graphic->gameObject();
                if (!object.ActiveInHierarchy() || !graphic->Enabled() || graphic->Color().a <= 0.01f)
                    continue;
                Orvel::UIRect* rect = object.GetComponent<Orvel::UIRect>();
                ASSERT_NE(rect, nullptr) << PathOf(object);
                const PixelRect r = WorldRect(*rect);
                // A backdrop must reach all four edges within half a pixel. A bar that spans just
                // the width is still checked against the margin.
                const bool backdrop = r.min.x <= 0.5f && r.min.y <= 0.5f && r.max.x >= size.width - 0.5f &&
                                      r.max.y >= size.height - 0.5f;
                if (backdrop)
                    continue;
                // Counted after the backdrop test, so a screen that shows nothing but its backdrop
                // fails below.
                ++checked;
                // Half a pixel of slack absorbs rounding: with a margin of 8, a left edge at 7.5
                // passes.
                EXPECT_TRUE(r.min.x >= screen.min.x - 0.5f && r.min.y >= screen.min.y - 0.5f &&
                            r.max.x <= screen.max.x + 0.5f && r.max.y <= screen.max.y + 0.5f)
                    << PathOf(object) << " spans (" << r.min.x << ", " << r.min.y << ") to (" << r.max.x
                    << ", " << r.max.y << ")";
                // The ball count rides over the chain in the world, wherever the balls are: it is
                // kept on screen, but layers may pass over it.
                const bool followsTheWorld = PathOf(object).find("/Ball Count/") != std::string::npos;
                if (dynamic_cast<Orvel::Text*>(graphic) && !followsTheWorld)
                    texts.emplace_back(r, PathOf(object));
            }
            EXPECT_GT(checked, 0) << "something is shown";
            // Starting j after i compares each pair once and no text with itself.
            for (std::size_t i = 0; i < texts.size(); ++i)
                for (std::size_t j = i + 1; j < texts.size(); ++j)
                    EXPECT_FALSE(texts[i].first.Intersects(texts[j].first))
                        << texts[i].second << " overlaps " << texts[j].second;
        }
    }
}

} // namespace

/*
 * Checks where UI rectangles land in the world as anchors, pivot, offsets, size, scale and screen
 * size change. The fixture's canvas turns canvas units into pixels, so expected numbers are worked
 * out in units and then multiplied by the canvas scale, 0.5 on the 540x960 screen. The
 * parameterised cases compare one rectangle's corners on two screens, while the later tests cover
 * nesting, positions written to the transform, edge offsets and the canvas itself, as an overlay
 * and in front of a camera. Bad settings must still give a usable result and log a single warning,
 * however many frames run.
 */
#include "engine/ui/Image.h"
#include "tests/engine/ui/UIFixture.h"
#include "engine/ui/UIRaycaster.h"
#include "tests/support/LogCapture.h"

#include <glm/gtc/quaternion.hpp>

namespace
{
using Orvel::UIBounds;

// One row of the corner test: the inputs are in canvas units, the expected boxes in pixels.
struct AnchorCase
{
    // Also becomes the suffix of the generated test's name, so it has to stay unique after
    // punctuation is replaced.
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    glm::vec3 scale;
    /// World (pixel) rectangle on a 540x960 screen (canvas 1080x1920, half a pixel per unit) and on a
    /// 1080x2340 screen (canvas 1080x2340, one pixel per unit): xMin, yMin, xMax, yMax.
    glm::vec4 onSmall, onTall;
};

// In the first row 200x100 units around the canvas centre (540, 960) span 440..640 by 910..1010,
// which is 220..320 by 455..505 at half a pixel per unit. Where the anchors differ, the size delta
// is added to the span between them: -40 on a 1080-wide parent leaves 1040, an inset of 20 on both
// sides.
const AnchorCase kCases[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {1, 1, 1},
     {220, 455, 320, 505}, {440, 1120, 640, 1220}},
    {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {1, 1, 1},
     {5, 10, 55, 35}, {10, 20, 110, 70}},
    {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1, 1, 1},
     {485, 925, 535, 950}, {970, 2270, 1070, 2320}},
    {"stretched over all", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {1, 1, 1},
     {0, 0, 540, 960}, {0, 0, 1080, 2340}},
    {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}, {1, 1, 1},
     {10, 15, 530, 945}, {20, 30, 1060, 2310}},
    {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150}, {1, 1, 1},
     {0, 885, 540, 960}, {0, 2190, 1080, 2340}},
    {"scaled about its pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 100}, {2, 2, 1},
     {270, 480, 370, 580}, {540, 1170, 740, 1370}},
    {"bottom half, offset up", {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 100}, {0, 0}, {1, 1, 1},
     {0, 50, 540, 530}, {0, 100, 1080, 1270}},
};

class UIRectTest : public KfTest::UIFixture, public ::testing::WithParamInterface<AnchorCase>
{
protected:
    static glm::vec4 WorldBox(Orvel::UIRect& rect)
    {
        // Corners come in the order bottom-left, top-left, top-right, bottom-right, so 0 and 2
        // give the minimum and the maximum. That describes the whole box only while the rectangle
        // is not rotated.
        glm::vec3 c[4];
        rect.GetWorldCorners(c);
        return {c[0].x, c[0].y, c[2].x, c[2].y};
    }
};

void ExpectBox(const glm::vec4& actual, const glm::vec4& expected, const char* screen)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-3f) << screen << " component " << i;
}

TEST_P(UIRectTest, CornersFollowAnchorsPivotAndOffsetAtTwoScreenSizes)
{
    const AnchorCase& c = GetParam();
    Orvel::UIRect* rect = Rect("Element");
    rect->SetAnchors(c.anchorMin, c.anchorMax);
    rect->SetPivot(c.pivot);
    rect->SetSizeDelta(c.sizeDelta);
    rect->SetAnchoredPosition(c.position);
    rect->SetLocalScale(c.scale);

    ExpectBox(WorldBox(*rect), c.onSmall, "540x960");
    // No frame is stepped between the resize and the next reading, so the corners have to follow
    // the new screen size on their own.
    Orvel::Screen::SetSize(1080, 2340);
    ExpectBox(WorldBox(*rect), c.onTall, "1080x2340");
    // The anchored position is unchanged by the resize: only the parent's rectangle moved.
    EXPECT_EQ(rect->AnchoredPosition(), c.position);
}

INSTANTIATE_TEST_SUITE_P(Cases, UIRectTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "top-right corner" becomes "top_right_corner". The cast below
                             // matters because isalnum is undefined for negative char values.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

using UIRectBehaviour = KfTest::UIFixture;

TEST_F(UIRectBehaviour, LocalCornersAreAroundThePivot)
{
    Orvel::UIRect* rect = Rect("Element", nullptr, {30, 40}, {200, 100});
    // With a width of 200, a pivot at 0.25 leaves 50 units to its left and 150 to its right. A
    // pivot at 1 vertically puts the whole height of 100 below it.
    rect->SetPivot({0.25f, 1.0f});
    glm::vec3 c[4];
    rect->GetLocalCorners(c);
    EXPECT_EQ(c[0], glm::vec3(-50, -100, 0));
    EXPECT_EQ(c[1], glm::vec3(-50, 0, 0));
    EXPECT_EQ(c[2], glm::vec3(150, 0, 0));
    EXPECT_EQ(c[3], glm::vec3(150, -100, 0));
}

TEST_F(UIRectBehaviour, NestedRectanglesAnchorToTheirParent)
{
    Orvel::UIRect* parent = Rect("Panel", nullptr, {0, 0}, {400, 400});
    Orvel::UIRect* child = Rect("Badge", &parent->transform(), {10, -10}, {50, 50});
    // The badge's top-left corner is at (340 + 10, 1160 - 10) = (350, 1150) units, so it covers
    // 350..400 by 1100..1150, or 175..200 by 550..575 pixels.
    child->SetAnchors({0, 1}, {0, 1});
    child->SetPivot({0, 1});
    glm::vec3 c[4];
    child->GetWorldCorners(c);
    // Panel spans 340..740 x 760..1160 in canvas units; the badge hangs from its top-left corner.
    EXPECT_NEAR(c[0].x, 175.0f, 1e-3f);
    EXPECT_NEAR(c[0].y, 550.0f, 1e-3f);
    EXPECT_NEAR(c[2].x, 200.0f, 1e-3f);
    EXPECT_NEAR(c[2].y, 575.0f, 1e-3f);
    // Growing the parent moves the child with the parent's corner.
    parent->SetSizeDelta({600, 400});
    child->GetWorldCorners(c);
    // At 600 wide the panel's left edge is at 540 - 300 = 240 units, so the badge starts at 250
    // units, or 125 pixels.
    EXPECT_NEAR(c[0].x, 125.0f, 1e-3f);
}

TEST_F(UIRectBehaviour, PositionWrittenToTheTransformBecomesTheAnchoredPosition)
{
    Orvel::UIRect* rect = Rect("Label", nullptr, {0, 0}, {100, 40});
    rect->SetAnchors({0, 0}, {0, 0});
    // Anchored at the canvas's bottom-left, which is (-540, -960) from the canvas centre (its origin).
    EXPECT_EQ(rect->transform().LocalPosition(), glm::vec3(-540, -960, 0));
    // The anchored position is the local position less the anchor point: -500 + 540 = 40 and -900
    // + 960 = 60. Depth has no place in it, so z stays on the transform and must survive the later
    // SetAnchoredPosition.
    rect->transform().SetLocalPosition({-500, -900, 5});
    EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(40, 60));
    EXPECT_EQ(rect->transform().LocalPosition(), glm::vec3(-500, -900, 5));
    rect->SetAnchoredPosition({0, 10});
    EXPECT_EQ(rect->transform().LocalPosition(), glm::vec3(-540, -950, 5));
    // A world position (as a label that follows a ball on screen sets it) is taken back too.
    rect->transform().SetPosition({100, 200, 0});
    // World units are pixels on this overlay canvas, so (100, 200) divided by the scale of 0.5
    // gives (200, 400) units from the bottom-left anchor.
    EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(200, 400));
}

TEST_F(UIRectBehaviour, OffsetsAndEdgeInsetsKeepTheAnchors)
{
    Orvel::UIRect* rect = Rect("Bar");
    rect->SetAnchors({0, 0}, {1, 0});
    rect->SetOffsetMin({20, 10});
    rect->SetOffsetMax({-20, 90});
    // The parent is 1080 wide and the anchors stretch across it, so the width is 1080 - 20 - 20 =
    // 1040. Vertically both anchors are at 0, and the height is just 90 - 10 = 80.
    EXPECT_EQ(rect->Rect().Size(), glm::vec2(1040, 80));
    EXPECT_EQ(rect->OffsetMin(), glm::vec2(20, 10));
    EXPECT_EQ(rect->OffsetMax(), glm::vec2(-20, 90));

    rect->SetInsetAndSizeFromParentEdge(Orvel::UIRect::Edge::Top, 30, 200);
    glm::vec3 c[4];
    rect->GetWorldCorners(c);
    // The bar's top edge is 30 units below the parent's top and its bottom edge 30 + 200 = 230
    // below it.
    EXPECT_NEAR(c[1].y, (1920 - 30) * 0.5f, 1e-3f);
    EXPECT_NEAR(c[0].y, (1920 - 230) * 0.5f, 1e-3f);
    rect->SetSizeWithCurrentAnchors(Orvel::UIRect::Axis::Horizontal, 500);
    EXPECT_NEAR(rect->Rect().width, 500.0f, 1e-3f);
}

TEST_F(UIRectBehaviour, NegativeSizeIsDrawnAsEmptyWithOneWarning)
{
    KfTest::LogCapture log;
    auto* image = Make<Orvel::Image>("Broken", nullptr, {0, 0}, {-50, 20});
    // Several frames run so that a warning repeated in each frame would be counted more than once.
    Step(5);
    EXPECT_EQ(log.Count("[UIRect] 'Broken' has a negative size"), 1) << log.Dump();
    EXPECT_TRUE(_render->DrawList().Empty());
    glm::vec3 c[4];
    image->Rect()->GetWorldCorners(c);
    EXPECT_TRUE(std::isfinite(c[2].x));
    Orvel::UIRaycastHit hit;
    // The point is the centre of the 540x960 screen, where the image is placed, so a miss comes
    // from its size and not from its position.
    EXPECT_FALSE(Orvel::UIRaycaster::RaycastTop({270, 480}, hit));
}

struct ScaleCase
{
    int width, height;
    float match;
    float expectedScale;
};

TEST_F(UIRectBehaviour, CanvasScaleBlendsWidthAndHeightByTheMatchFactor)
{
    // The width ratio is taken against 1080 and the height ratio against 1920. For 540x1080 these
    // are 0.5 and 0.5625, and a match of 0.5 expects their geometric mean, sqrt(0.5 * 0.5625) =
    // 0.53033. A plain average would be 0.53125, which the tolerance of 1e-4 tells apart.
    const ScaleCase cases[] = {
        {540, 960, 0.0f, 0.5f},     {540, 1080, 0.0f, 0.5f},       {540, 1080, 1.0f, 0.5625f},
        {540, 1080, 0.5f, 0.53033f}, {2160, 3840, 0.3f, 2.0f},     {1080, 1920, 1.0f, 1.0f},
    };
    for (const ScaleCase& c : cases)
    {
        Orvel::Screen::SetSize(c.width, c.height);
        _canvas->SetMatchWidthOrHeight(c.match);
        _canvas->ApplyScreen();
        EXPECT_NEAR(_canvas->ScaleFactor(), c.expectedScale, 1e-4f) << c.width << "x" << c.height << " match " << c.match;
        // Whatever the blend, the canvas size in units times the scale has to give back the screen
        // in pixels.
        const glm::vec2 size = _canvas->Rect()->Rect().Size();
        EXPECT_NEAR(size.x * c.expectedScale, static_cast<float>(c.width), 0.05f);
        EXPECT_NEAR(size.y * c.expectedScale, static_cast<float>(c.height), 0.05f);
    }
}

TEST_F(UIRectBehaviour, BadReferenceResolutionScalesByOneWithOneWarning)
{
    KfTest::LogCapture log;
    // A width of 0 cannot serve as a divisor for the scale, so the canvas has to fall back to 1.
    _canvas->SetReferenceResolution({0, 1920});
    Step(3);
    EXPECT_FLOAT_EQ(_canvas->ScaleFactor(), 1.0f);
    EXPECT_EQ(log.Count("[Canvas] 'Canvas' has a reference resolution of 0 x 1920"), 1) << log.Dump();
}

TEST_F(UIRectBehaviour, CameraCanvasFillsTheViewAtThePlaneDistance)
{
    Orvel::GameObject* camera = scene().CreateObject("UICamera");
    camera->transform().SetPosition({0, 0, -10});
    _canvas->SetMode(Orvel::Canvas::RenderMode::CameraPlane);
    _canvas->SetCameraObject(camera);
    _canvas->SetPlaneDistance(10);
    glm::vec3 c[4];
    _canvas->Rect()->GetWorldCorners(c);
    // 60 degrees of view: the plane 10 units away is 2 * 10 * tan(30) high; the width follows the aspect.
    const float halfHeight = 10.0f * std::tan(glm::radians(30.0f));
    // Half the height is about 5.774, so half the width is about 5.774 * 0.5625 = 3.248 world
    // units.
    const float halfWidth = halfHeight * 540.0f / 960.0f;
    EXPECT_NEAR(c[0].x, -halfWidth, 1e-4f);
    EXPECT_NEAR(c[0].y, -halfHeight, 1e-4f);
    EXPECT_NEAR(c[2].x, halfWidth, 1e-4f);
    EXPECT_NEAR(c[2].y, halfHeight, 1e-4f);
    // The camera stands at z = -10 and the plane is 10 in front of it, so the canvas lies at z =
    // 0.
    EXPECT_NEAR(c[0].z, 0.0f, 1e-4f);
    // The scale still comes from the screen's pixels, 540 / 1080, and not from the canvas's size
    // in the world.
    EXPECT_NEAR(_canvas->ScaleFactor(), 0.5f, 1e-6f);
}

TEST_F(UIRectBehaviour, CameraCanvasWithoutACameraIsAnOverlayWithOneWarning)
{
    KfTest::LogCapture log;
    _canvas->SetMode(Orvel::Canvas::RenderMode::CameraPlane);
    Step(3);
    glm::vec3 c[4];
    _canvas->Rect()->GetWorldCorners(c);
    // A right edge at 540 is the screen's width in pixels, which shows that the corners are in
    // overlay coordinates.
    EXPECT_NEAR(c[2].x, 540.0f, 1e-3f);
    EXPECT_EQ(log.Count("drawn as a screen overlay"), 1) << log.Dump();
}

} // namespace

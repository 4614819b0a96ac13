/*
 * Checks the conversions between screen pixels, world points and a rectangle's local units, on the
 * fixture's overlay canvas and on a canvas placed in front of a camera. Expected values come from
 * the fixture's scale of half a pixel per canvas unit, from round trips that must return to the
 * starting pixel, and from the camera's own projection. The camera tests first switch the canvas
 * to CameraPlane and give it a camera object and a distance, since the conversions depend on all
 * three.
 */
#include "engine/render/Camera.h"
#include "engine/ui/UIPoint.h"
#include "tests/engine/ui/UIFixture.h"

#include <glm/gtc/quaternion.hpp>

namespace
{
using Orvel::UIPoint;

class UIPointTest : public KfTest::UIFixture
{
};

TEST_F(UIPointTest, ScreenPointToLocalPointAndBackOnAnOverlay)
{
    Orvel::UIRect* rect = Rect("Dial", nullptr, {100, -200}, {300, 200});
    // With the pivot in the bottom-left corner, local coordinates inside the dial run from 0 to
    // 300 and from 0 to 200. The anchored position then places that corner, not the centre.
    rect->SetPivot({0, 0});
    glm::vec2 local;
    // The pivot of the dial is at canvas (100, -200) from the centre: screen (320, 380).
    ASSERT_TRUE(UIPoint::ScreenToLocalPoint(*rect, {320, 380}, local));
    EXPECT_NEAR(local.x, 0.0f, 1e-4f);
    EXPECT_NEAR(local.y, 0.0f, 1e-4f);
    // This is 75 and 50 pixels from the pivot, which is 150 and 100 units at half a pixel each.
    // The point at x = 300 further down is 20 pixels left of the pivot, so it falls outside.
    ASSERT_TRUE(UIPoint::ScreenToLocalPoint(*rect, {395, 430}, local));
    EXPECT_NEAR(local.x, 150.0f, 1e-3f);
    EXPECT_NEAR(local.y, 100.0f, 1e-3f);
    EXPECT_TRUE(UIPoint::ContainsScreenPoint(*rect, {395, 430}));
    EXPECT_FALSE(UIPoint::ContainsScreenPoint(*rect, {300, 430}));

    // Rotated and scaled, the round trip still holds.
    rect->SetLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
    rect->SetLocalScale({1.5f, 0.5f, 1});
    // The points need not lie inside the rectangle: the conversion works on its whole plane, so
    // (10, 900) has a local point too.
    for (glm::vec2 screen : {glm::vec2(320, 380), glm::vec2(400, 500), glm::vec2(10, 900)})
    {
        ASSERT_TRUE(UIPoint::ScreenToLocalPoint(*rect, screen, local));
        const glm::vec2 back = UIPoint::LocalToScreenPoint(*rect, local);
        EXPECT_NEAR(back.x, screen.x, 1e-3f);
        EXPECT_NEAR(back.y, screen.y, 1e-3f);
    }
    glm::vec3 world;
    // On an overlay, world x and y are the screen pixels themselves, whatever the rectangle's
    // rotation and scale.
    ASSERT_TRUE(UIPoint::ScreenToWorldPoint(*rect, {123, 456}, world));
    EXPECT_NEAR(world.x, 123.0f, 1e-3f);
    EXPECT_NEAR(world.y, 456.0f, 1e-3f);
}

TEST_F(UIPointTest, ScreenPointToWorldPointOnACameraCanvasAndBack)
{
    // No Camera component is added to this object, so the canvas has just its transform to go by.
    // The tilt makes sure that the plane follows the camera's direction and not the world axes.
    Orvel::GameObject* camera = scene().CreateObject("UICamera");
    camera->transform().SetPosition({0, 2, -10});
    camera->transform().SetEulerAngles({10, 20, 0});
    _canvas->SetMode(Orvel::Canvas::RenderMode::CameraPlane);
    _canvas->SetCameraObject(camera);
    _canvas->SetPlaneDistance(25);
    Orvel::UIRect* root = _canvas->Rect();

    glm::vec3 world;
    // The middle of the 540x960 screen must meet the plane straight ahead of the camera, at the
    // plane distance.
    ASSERT_TRUE(UIPoint::ScreenToWorldPoint(*root, {270, 480}, world));
    const glm::vec3 expectedCentre = camera->transform().Position() + camera->transform().Forward() * 25.0f;
    EXPECT_NEAR(glm::length(world - expectedCentre), 0.0f, 1e-3f);
    // The screen's corners land on the canvas's corners.
    glm::vec3 corners[4];
    root->GetWorldCorners(corners);
    ASSERT_TRUE(UIPoint::ScreenToWorldPoint(*root, {540, 960}, world));
    EXPECT_NEAR(glm::length(world - corners[2]), 0.0f, 1e-3f);
    ASSERT_TRUE(UIPoint::ScreenToWorldPoint(*root, {0, 0}, world));
    EXPECT_NEAR(glm::length(world - corners[0]), 0.0f, 1e-3f);

    Orvel::UIRect* label = Rect("Label", nullptr, {-200, 300}, {160, 80});
    for (glm::vec2 screen : {glm::vec2(100, 700), glm::vec2(270, 480), glm::vec2(530, 20)})
    {
        glm::vec2 local;
        ASSERT_TRUE(UIPoint::ScreenToLocalPoint(*label, screen, local));
        const glm::vec2 back = UIPoint::LocalToScreenPoint(*label, local);
        EXPECT_NEAR(back.x, screen.x, 2e-3f);
        EXPECT_NEAR(back.y, screen.y, 2e-3f);
    }
    // The label's centre on the screen is where its canvas position puts it: 0.5 px per unit.
    const glm::vec2 centre = UIPoint::ScreenRect(*label).Center();
    EXPECT_NEAR(centre.x, 270.0f - 100.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 480.0f + 150.0f, 1e-2f);
}

TEST_F(UIPointTest, APlaneSeenEdgeOnHasNoPoint)
{
    Orvel::UIRect* card = Rect("Card");
    // A quarter turn about the y axis leaves the card's plane parallel to the line of sight. The
    // ray through the screen's centre then has no single crossing point, so the call must report
    // failure.
    card->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    glm::vec2 local;
    EXPECT_FALSE(UIPoint::ScreenToLocalPoint(*card, {270, 480}, local));
}

} // namespace

namespace
{
TEST_F(UIPointTest, ACameraCanvasSeesThroughTheCameraComponent)
{
    Orvel::GameObject* cameraObject = scene().CreateObject("UICamera");
    cameraObject->transform().SetPosition({3, 1, -20});
    auto* camera = cameraObject->AddComponent<Orvel::Camera>();
    // The field of view is set so that both projections must use the same lens: each badge corner
    // is sent through the camera and through UIPoint, and the pixels must agree.
    camera->SetFieldOfView(40);
    _canvas->SetMode(Orvel::Canvas::RenderMode::CameraPlane);
    _canvas->SetCameraObject(cameraObject);
    _canvas->SetPlaneDistance(50);
    Orvel::UIRect* badge = Rect("Badge", nullptr, {300, -500}, {100, 100});
    glm::vec3 corners[4];
    badge->GetWorldCorners(corners);
    for (const glm::vec3& c : corners)
    {
        const glm::vec3 byCamera = camera->WorldToScreenPoint(c);
        const glm::vec2 byUI = UIPoint::WorldToScreenPoint(*badge, c);
        EXPECT_NEAR(byUI.x, byCamera.x, 1e-2f);
        EXPECT_NEAR(byUI.y, byCamera.y, 1e-2f);
    }
    // The badge's centre is where the canvas layout puts it on the screen, whatever the lens.
    const glm::vec2 centre = UIPoint::ScreenRect(*badge).Center();
    // Position (300, -500) at half a pixel per unit is an offset of (150, -250) pixels.
    EXPECT_NEAR(centre.x, 270.0f + 150.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 480.0f - 250.0f, 1e-2f);
    // A camera drawing only the right half of the screen gives the canvas that half.
    camera->SetRect({0.5f, 0, 0.5f, 1});
    glm::vec2 local;
    // The right half spans x from 270 to 540, so its middle, 405, is now the canvas's local zero.
    ASSERT_TRUE(UIPoint::ScreenToLocalPoint(*_canvas->Rect(), {405, 480}, local));
    EXPECT_NEAR(local.x, 0.0f, 1e-2f);
    EXPECT_NEAR(local.y, 0.0f, 1e-2f);
}
} // namespace

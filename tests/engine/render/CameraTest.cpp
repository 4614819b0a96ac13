/*
 * Checks a camera's conversions between world and screen, its settings and the choice of the main
 * camera, all without a window. The fixture gives the engine a headless render system, whose
 * virtual screen of 540 by 960 pixels supplies the numbers that the expected values are worked out
 * from. Screen points carry pixels in x and y, with y growing upwards, and the distance along the
 * camera's forward axis in z. Conversions are checked both against hand-derived positions and by
 * going there and back.
 */
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/Screen.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace
{
using Orvel::Camera;

class CameraTest : public KfTest::EngineFixture
{
protected:
    // The engine takes ownership of the system; the fixture keeps a plain pointer that is good
    // only while the engine holds it.
    CameraTest() { _render = engine().AddSystem(std::make_unique<Orvel::RenderSystem>()); }

    // The tag is set before the component is added, so the camera never exists on an object that
    // still lacks its tag.
    Camera* MakeCamera(const std::string& name = "Camera", const char* tag = Camera::kMainCameraTag)
    {
        auto* object = scene().CreateObject(name);
        object->SetTag(tag);
        return object->AddComponent<Camera>();
    }

    Orvel::RenderSystem* _render = nullptr;
};

TEST_F(CameraTest, HeadlessScreenIsVirtualAndDrawsNothing)
{
    Camera* camera = MakeCamera();
    EXPECT_EQ(camera->PixelWidth(), 540);
    EXPECT_EQ(camera->PixelHeight(), 960);
    EXPECT_TRUE(_render->Headless());
    // A whole frame runs with a camera present, so a draw count of zero comes from having no
    // window and not from having nothing to look through.
    Step();
    EXPECT_EQ(_render->DrawCalls(), 0);
    KfTest::LogCapture log;
    EXPECT_FALSE(_render->RequestScreenshot("/tmp/never.png"));
    EXPECT_TRUE(log.Contains("without a window"));
}

TEST(HeadlessRenderSystem, KeepsAVirtualScreenOfTheSettingsSizeWhileItLives)
{
    {
        // The inner block destroys the engine, and the render system with it, before the last two
        // checks. The screen size is global state, so a size of 1280 by 720 left behind would leak
        // into later tests.
        Orvel::Engine engine;
        Orvel::RenderSettings settings;
        settings.virtualWidth = 1280;
        settings.virtualHeight = 720;
        engine.AddSystem(std::make_unique<Orvel::RenderSystem>(settings));
        auto* camera = engine.scene().CreateObject("Camera")->AddComponent<Camera>();
        EXPECT_EQ(camera->PixelWidth(), 1280);
        EXPECT_FLOAT_EQ(camera->Aspect(), 1280.0f / 720.0f);
    }
    EXPECT_EQ(Orvel::Screen::Width(), Orvel::Screen::kDefaultWidth);
    EXPECT_EQ(Orvel::Screen::Height(), Orvel::Screen::kDefaultHeight);
}

TEST_F(CameraTest, WorldToScreenAndBackForATableOfPointsAndFieldsOfView)
{
    Camera* camera = MakeCamera();
    // A position off the origin and a turn about all three axes make the round trip depend on the
    // full view transform, not just on the projection.
    camera->transform().SetPosition({3.0f, 2.0f, -10.0f});
    camera->transform().SetEulerAngles({12.0f, -25.0f, 4.0f});
    const float fovs[] = {20.0f, 45.0f, 60.0f, 90.0f, 120.0f};
    // Besides the centre and two corners, the table has a depth of 0.4, just beyond the default
    // near plane of 0.3, and a point at (-50, 1200), which lies outside the screen. The
    // conversions must extend past the edges without clamping.
    const glm::vec3 screenPoints[] = {{270, 480, 1},      {0, 0, 5},       {540, 960, 50},
                                      {12.5f, 900, 0.4f}, {400, 123, 333}, {-50, 1200, 20}};
    for (float fov : fovs)
    {
        ASSERT_TRUE(camera->SetFieldOfView(fov));
        for (const glm::vec3& s : screenPoints)
        {
            const glm::vec3 world = camera->ScreenToWorldPoint(s);
            const glm::vec3 back = camera->WorldToScreenPoint(world);
            EXPECT_NEAR(back.x, s.x, 1e-2f) << "fov " << fov;
            EXPECT_NEAR(back.y, s.y, 1e-2f) << "fov " << fov;
            // The allowed depth error grows with the depth, because float precision is relative:
            // 0.001 up to one unit, but 0.333 at a depth of 333.
            EXPECT_NEAR(back.z, s.z, 1e-3f * std::max(1.0f, s.z)) << "fov " << fov;
            // z is the distance along the camera's forward axis.
            EXPECT_NEAR(glm::dot(world - camera->transform().Position(), camera->transform().Forward()), s.z,
                        1e-3f * std::max(1.0f, s.z));
        }
    }
}

TEST_F(CameraTest, ScreenEdgesMatchTheVerticalFieldOfView)
{
    Camera* camera = MakeCamera();
    struct Case
    {
        float fov;
        glm::vec3 world;
        glm::vec3 screen;
    };
    // The field of view is vertical, so half the width is half the height times 0.5625. At 90
    // degrees and depth 10 the half height is 10 * tan 45 = 10 and the half width 5.625, which
    // puts x = 5.625 on pixel 540.
    const float aspect = 540.0f / 960.0f;
    const Case cases[] = {
        {90.0f, {0, 0, 10}, {270, 480, 10}},           // straight ahead: the centre
        {90.0f, {0, 10, 10}, {270, 960, 10}},          // tan 45 = 1: the top edge
        {90.0f, {0, -5, 10}, {270, 240, 10}},          // half way down
        {90.0f, {10 * aspect, 0, 10}, {540, 480, 10}}, // the right edge, by the aspect
        {60.0f, {0, 20 * std::tan(glm::radians(30.0f)), 20}, {270, 960, 20}},
        {60.0f, {-20 * std::tan(glm::radians(30.0f)) * aspect, 0, 20}, {0, 480, 20}},
    };
    for (const Case& c : cases)
    {
        camera->SetFieldOfView(c.fov);
        const glm::vec3 s = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
        EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
    }
}

TEST_F(CameraTest, OnePixelAtADepthIsTwoDepthTanHalfFovOverPixelHeight)
{
    // The steering scale the game computes from the camera must agree with the camera's own conversion.
    Camera* camera = MakeCamera();
    camera->transform().SetPosition({0, 5, -20});
    for (float fov : {40.0f, 60.0f, 90.0f})
    {
        camera->SetFieldOfView(fov);
        const float depth = 17.5f;
        // The visible height at a depth is 2 * depth * tan(fov / 2), shared out over the pixel
        // rows. At 90 degrees and depth 17.5 that is 35 / 960, about 0.0365 units for a pixel.
        // Pixels are square, so the sideways step measured below has the same length.
        const float expected =
            depth * 2.0f * std::tan(glm::radians(fov) * 0.5f) / static_cast<float>(camera->PixelHeight());
        const glm::vec3 a = camera->ScreenToWorldPoint({200, 300, depth});
        const glm::vec3 b = camera->ScreenToWorldPoint({201, 300, depth});
        EXPECT_NEAR(glm::length(b - a), expected, 1e-5f) << "fov " << fov;
    }
}

TEST_F(CameraTest, OrthographicAndRectangleConversions)
{
    Camera* camera = MakeCamera();
    camera->SetOrthographic(true);
    // The orthographic size is half the visible height, so with size 4 a point at y = 4 sits on
    // the top edge, pixel 960, at whatever depth it lies.
    ASSERT_TRUE(camera->SetOrthographicSize(4.0f));
    const glm::vec3 s = camera->WorldToScreenPoint({0, 4, 7});
    EXPECT_NEAR(s.y, 960.0f, 1e-3f);
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 4, 70}).y, 960.0f, 1e-3f) << "no perspective shrink";

    camera->SetOrthographic(false);
    // The rectangle is x, y, width and height as fractions of the screen. Here it starts at pixel
    // (270, 240) and measures 270 by 480, so its centre is (405, 480). Screen points stay relative
    // to the whole screen, not to the rectangle.
    ASSERT_TRUE(camera->SetRect({0.5f, 0.25f, 0.5f, 0.5f}));
    EXPECT_EQ(camera->PixelWidth(), 270);
    EXPECT_EQ(camera->PixelHeight(), 480);
    const glm::vec3 centre = camera->WorldToScreenPoint({0, 0, 5});
    EXPECT_NEAR(centre.x, 270.0f + 135.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 240.0f + 240.0f, 1e-3f);
    const glm::vec3 p{1.5f, -2.0f, 9.0f};
    const glm::vec3 round = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p));
    EXPECT_NEAR(glm::length(round - p), 0.0f, 1e-4f);
}

TEST_F(CameraTest, RayThroughAScreenPointPassesThroughItsWorldPoints)
{
    Camera* camera = MakeCamera();
    camera->transform().SetPosition({1, 2, 3});
    camera->transform().SetEulerAngles({30, 40, 0});
    const glm::vec2 pixel(123, 654);
    const Orvel::Ray ray = camera->ScreenPointToRay(pixel);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    for (float depth : {1.0f, 10.0f, 100.0f})
    {
        const glm::vec3 p = camera->ScreenToWorldPoint({pixel, depth});
        // Two unit vectors have a dot product of 1 only when they point the same way. Measuring
        // from the ray's own origin keeps the check free of where along the line the ray begins.
        const glm::vec3 toP = glm::normalize(p - ray.origin);
        EXPECT_NEAR(glm::dot(toP, ray.direction), 1.0f, 1e-5f);
    }
}

TEST_F(CameraTest, PointsInTheCameraPlaneStayFinite)
{
    Camera* camera = MakeCamera();
    // The camera stands at the origin looking along +z, so this point has depth 0, where a plain
    // perspective divide would divide by zero.
    const glm::vec3 s = camera->WorldToScreenPoint({1, 1, 0});
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
    EXPECT_EQ(s.z, 0.0f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCamera)
{
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* untagged = MakeCamera("Side", "Untagged");
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = MakeCamera("First");
    Camera* second = MakeCamera("Second");
    EXPECT_EQ(Camera::Main(), first);
    // Order of enabling decides, not order of creation: disabling takes the first camera out of
    // the running, and enabling it again puts it behind the second.
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), second) << "re-enabled cameras go to the back";
    second->gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), first);
    // With the first destroyed, the second on an inactive object and the side camera untagged, no
    // candidate is left and the answer must be null rather than a stale pointer.
    scene().DestroyImmediate(&first->gameObject());
    EXPECT_EQ(Camera::Main(), nullptr);
    (void)untagged;
}

TEST_F(CameraTest, BadSettingsAreRefusedAndKept)
{
    Camera* camera = MakeCamera();
    KfTest::LogCapture log;
    struct Case
    {
        const char* name;
        // Lambdas without captures convert to plain function pointers, so setters with different
        // arguments fit in one table.
        bool (*apply)(Camera&);
    };
    const Case cases[] = {
        {"fov 0", [](Camera& c) { return c.SetFieldOfView(0.0f); }},
        {"fov 180", [](Camera& c) { return c.SetFieldOfView(180.0f); }},
        {"fov nan", [](Camera& c) { return c.SetFieldOfView(std::nanf("")); }},
        {"near 0", [](Camera& c) { return c.SetClipPlanes(0.0f, 10.0f); }},
        {"far before near", [](Camera& c) { return c.SetClipPlanes(5.0f, 1.0f); }},
        {"ortho size 0", [](Camera& c) { return c.SetOrthographicSize(0.0f); }},
        {"empty rect",
         [](Camera& c) {
             return c.SetRect({0, 0, 0, 1});
         }},
        {"rect off screen",
         [](Camera& c) {
             // The rectangle would reach 0.6 + 0.5 = 1.1 of the screen's width, past the right
             // edge.
             return c.SetRect({0.6f, 0, 0.5f, 1});
         }},
    };
    for (const Case& c : cases)
    {
        // Cleared for each case, so the count of one proves that this very refusal was logged, and
        // logged once.
        log.Clear();
        EXPECT_FALSE(c.apply(*camera)) << c.name;
        EXPECT_EQ(log.Count(Orvel::LogType::Error), 1) << c.name;
    }
    // Exact comparison is fine here: the values must be the untouched defaults, with no arithmetic
    // done on them.
    EXPECT_EQ(camera->FieldOfView(), 60.0f);
    EXPECT_EQ(camera->NearClipPlane(), 0.3f);
    EXPECT_EQ(camera->Rect(), glm::vec4(0, 0, 1, 1));
}
} // namespace

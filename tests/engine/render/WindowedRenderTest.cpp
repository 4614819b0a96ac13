// Drawing into a real window under an X server (Xvfb with Mesa's software rasteriser when there is no
// display). Skipped, with the reason, when no server or OpenGL 3.3 context can be had.

#include "engine/gui/GuiSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInput.h"
#include "engine/render/Camera.h"
#include "engine/render/ImmediateDraw.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/window/Screen.h"
#include "engine/window/Window.h"
#include "tests/support/LogCapture.h"
#include "tests/support/VirtualDisplay.h"
#include "tests/support/WindowedFixture.h"

#include <SDL2/SDL.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <imgui.h>
#include <optional>
#include <stb_image.h>

namespace
{
using Image = KfTest::Screenshot;

// Renders small scenes and samples pixels of the captured image. The camera sits at z = -5 and
// looks towards +z, so objects at z = 0 are five units ahead of it. Where nothing is drawn the
// tests expect the blue background.
class WindowedRenderTest : public KfTest::WindowedFixture
{
protected:
    void SetUp() override
    {
        // A skip raised in the base SetUp returns from that function alone, so this one runs on
        // and must ask IsSkipped() before it touches the camera.
        WindowedFixture::SetUp();
        if (!IsSkipped())
            _camera->transform().SetPosition({0, 0, -5});
    }

    // The mesh name also names the object. Each call makes a new material, so a test that wants
    // two renderers to share one has to replace it afterwards.
    Orvel::MeshRenderer* AddMesh(const char* mesh, glm::vec3 position, glm::vec4 colour, float scale = 1.0f)
    {
        auto* object = _engine->scene().CreateObject(mesh);
        object->transform().SetPosition(position);
        object->transform().SetLocalScale(glm::vec3(scale));
        auto* renderer = object->AddComponent<Orvel::MeshRenderer>();
        renderer->SetMesh(mesh);
        renderer->SetSharedMaterial(std::make_shared<Orvel::Material>("Test", colour));
        return renderer;
    }
};

TEST_F(WindowedRenderTest, RedSphereInFrontOfABlueBackground)
{
    AddMesh("Sphere", {0, 0, 0}, {1, 0, 0, 1}, 2.0f);
    const Image image = Capture();
    // The size is asserted first, since the samples below are computed from kWidth and kHeight and
    // would miss their targets in an image of another size.
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    EXPECT_EQ(Orvel::Screen::Width(), kWidth);
    ExpectColour(image, kWidth / 2, kHeight / 2, {255, 0, 0}, 2, "sphere");
    for (const glm::ivec2 corner : {glm::ivec2(0, 0), glm::ivec2(kWidth - 1, 0), glm::ivec2(0, kHeight - 1),
                                    glm::ivec2(kWidth - 1, kHeight - 1)})
        ExpectColour(image, corner.x, corner.y, {0, 0, 255}, 2, "background");
    // One mesh gives one call; clearing the background is not counted.
    EXPECT_EQ(_render->DrawCalls(), 1);
}

TEST_F(WindowedRenderTest, ASphereLitFromTheCameraIsBrightestFacingIt)
{
    // Catches inverted windings or normals: culled fronts would show the far inside, lit from behind.
    AddMesh("Sphere", {0, 0, 0}, {1, 1, 1, 1}, 3.0f);
    auto* sun = _engine->scene().CreateObject("Sun");
    sun->AddComponent<Orvel::Light>();
    const Image image = Capture();
    // The sphere is white, so the red channel alone can stand for its brightness.
    const int centre = image.At(kWidth / 2, kHeight / 2).r;
    const int rim = image.At(kWidth / 2 + 38, kHeight / 2).r;
    // Two conditions are needed: a nearly full centre shows that the near side is lit, and the
    // drop of more than 30 towards the rim shows that shading follows the normals.
    EXPECT_GT(centre, 240);
    EXPECT_LT(rim, centre - 30) << "the rim faces away from the light";
}

TEST_F(WindowedRenderTest, AMaterialCopyRecoloursOneRendererOnly)
{
    auto shared = std::make_shared<Orvel::Material>("Shared", glm::vec4(1, 0, 0, 1));
    auto* left = AddMesh("Box", {-1.5f, 0, 0}, {1, 1, 1, 1});
    auto* right = AddMesh("Box", {1.5f, 0, 0}, {1, 1, 1, 1});
    // Replaces the white materials from AddMesh, so both boxes start out on the same red one.
    left->SetSharedMaterial(shared);
    right->SetSharedMaterial(shared);
    // Material() gives this renderer a copy of its own, where a change to the shared material
    // would have turned both boxes green.
    right->Material()->SetColor({0, 1, 0, 1});
    const Image image = Capture();
    const int leftX = kWidth / 2 - 26, rightX = kWidth / 2 + 26;
    ExpectColour(image, leftX, kHeight / 2, {255, 0, 0}, 2, "left box keeps the shared red");
    ExpectColour(image, rightX, kHeight / 2, {0, 255, 0}, 2, "right box has its own green");
    // A difference in colour alone must not split a batch.
    EXPECT_EQ(_render->DrawCalls(), 1) << "same mesh and shader: one instanced call";
}

TEST_F(WindowedRenderTest, ManyObjectsBatchIntoOneCallPerMeshAndOutOfViewOnesAreSkipped)
{
    // Lays out ten columns and five rows: i = 37 gives column 7 and row 3, so x = 2 and y = 1.
    for (int i = 0; i < 50; ++i)
        AddMesh("Box", {static_cast<float>(i % 10) - 5.0f, static_cast<float>(i / 10) - 2.0f, 10},
                {1, 1, 0, 1}, 0.5f);
    // Twenty spheres in a row from x = -10 to 9, below the boxes and far enough away to be in
    // view.
    for (int i = 0; i < 20; ++i)
        AddMesh("Sphere", {static_cast<float>(i) - 10.0f, -3, 12}, {0, 1, 1, 1}, 0.5f);
    // Fifteen units behind the camera. It uses the same mesh as the visible spheres, so its
    // absence shows in the culling count and not in the number of calls.
    AddMesh("Sphere", {0, 0, -20}, {1, 1, 1, 1});
    // The image is not needed; the capture is made for the frame it draws, which fills the
    // counters read below.
    Capture();
    EXPECT_EQ(_render->DrawCalls(), 2);
    EXPECT_EQ(_render->Stats().meshesCulled, 1) << "the sphere behind the camera";
    // 50 boxes and 20 spheres; the culled sphere is not among them.
    EXPECT_EQ(_render->Stats().meshesDrawn, 70);
}

TEST_F(WindowedRenderTest, LinesParticlesAndImmediatePrimitivesDrawInTheFlatPass)
{
    auto* lineObject = _engine->scene().CreateObject("Line");
    auto* line = lineObject->AddComponent<Orvel::LineRenderer>();
    line->SetPositions({{-3, 0, 0}, {3, 0, 0}});
    line->SetWidth(0.5f);
    line->SetColor({1, 1, 1, 1});
    auto* fx = _engine->scene().CreateObject("Fx")->AddComponent<Orvel::ParticleSystem>();
    fx->SetBursts({{0.0f, 5}});
    // A speed range of zero to zero gives the particles no push away from where they are emitted.
    fx->SetStartSpeed({0, 0});
    const Image image = Capture();
    ExpectColour(image, kWidth / 2 - 30, kHeight / 2, {255, 255, 255}, 2, "line");
    // Row 0 is the top of the image, so this looks 20 pixels above the line, where a line drawn
    // too thick would show.
    ExpectColour(image, kWidth / 2 - 30, kHeight / 2 - 20, {0, 0, 255}, 2, "beside the line");
    EXPECT_EQ(_render->DrawCalls(), 1) << "line and particles share one call";
    EXPECT_EQ(_render->Stats().particles, 5);

    _engine->scene().Destroy(lineObject);
    // Destroy only marks the object, which goes at the end of a frame. This step completes the
    // removal, so the line is gone from the next capture.
    _engine->Step(1.0f / 60.0f);
    // Immediate primitives are added during the frame, by behaviours; here between frames they would be
    // cleared, so a behaviour adds them.
    struct Drawer : Orvel::Behaviour
    {
        // Runs inside the frame being captured, so the primitives are still there when that frame
        // is drawn.
        void OnFrameStep() override
        {
            Orvel::ImmediateDraw::Quad({-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {0, 1, 0, 1});
            Orvel::ImmediateDraw::Line({-3, 2, 0}, {3, 2, 0}, {1, 1, 1, 1});
        }
    };
    _engine->scene().CreateObject("Drawer")->AddComponent<Drawer>();
    const Image drawn = Capture();
    ExpectColour(drawn, kWidth / 2 + 10, kHeight / 2 + 10, {0, 255, 0}, 2, "immediate quad");
    // The quad and any particles still alive are triangles and share a call; the immediate line
    // needs the second.
    EXPECT_EQ(_render->DrawCalls(), 2) << "flat triangles and immediate lines";
}

TEST_F(WindowedRenderTest, TheQualityLevelCapsTheParticlesDrawnAcrossSystems)
{
    for (int i = 0; i < 2; ++i)
    {
        auto* fx = _engine->scene().CreateObject("Fx")->AddComponent<Orvel::ParticleSystem>();
        // Two systems with 200 particles each make 400, which must exceed the lowest level's
        // budget for the cap to show.
        fx->SetBursts({{0.0f, 200}});
        fx->SetStartSpeed({0, 0});
    }
    Capture();
    EXPECT_EQ(_render->Stats().particles, 400) << "the finest level draws every particle";
    ASSERT_TRUE(Orvel::QualitySettings::SetQualityLevel(0));
    // The counters still describe the earlier frame, so another one has to be drawn at the new
    // level.
    Capture();
    // Read before the level is put back, because Current() follows the level in force.
    const int budget = Orvel::QualitySettings::Current().particleBudget;
    // Restored ahead of the assertion below, which would leave the function on failure.
    Orvel::QualitySettings::SetQualityLevel(Orvel::QualitySettings::LevelCount() - 1);
    ASSERT_LT(budget, 400);
    EXPECT_EQ(_render->Stats().particles, budget) << "both systems share one budget";
}

TEST_F(WindowedRenderTest, CamerasDrawInDepthOrderIntoTheirRectangles)
{
    auto* overlay = _engine->scene().CreateObject("Inset")->AddComponent<Orvel::Camera>();
    overlay->transform().SetPosition({0, 0, -5});
    // The higher depth draws after the main camera, so the green clear lands on top of the blue
    // one.
    overlay->SetDepth(1.0f);
    // The rectangle is in fractions of the window, with its origin at the bottom left. Halves
    // throughout cover the top right quarter, which is where row 5 of the image lies, as image
    // rows count from the top.
    overlay->SetRect({0.5f, 0.5f, 0.5f, 0.5f});
    overlay->SetBackgroundColor({0, 1, 0, 1});
    const Image image = Capture();
    ExpectColour(image, kWidth - 5, 5, {0, 255, 0}, 2, "inset at the top right");
    ExpectColour(image, 5, kHeight - 5, {0, 0, 255}, 2, "main camera elsewhere");
}

TEST_F(WindowedRenderTest, TheGuiDrawsOverTheScene)
{
    struct Panel : Orvel::Behaviour
    {
        void OnGuiPass() override
        {
            // Position and size are fixed so that the panel covers pixel (30, 30) and leaves the
            // far corner to the scene.
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(60, 60));
            ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(1, 1, 0, 1));
            ImGui::Begin("Panel", nullptr, ImGuiWindowFlags_NoDecoration);
            // ImGui wants End() after Begin() whatever Begin() returned, and each pushed style
            // colour popped again.
            ImGui::End();
            ImGui::PopStyleColor();
        }
    };
    _engine->AddSystem(std::make_unique<Orvel::GuiSystem>(_window));
    _engine->scene().CreateObject("Panel")->AddComponent<Panel>();
    _engine->Step(1.0f / 60.0f);
    const Image image = Capture();
    ExpectColour(image, 30, 30, {255, 255, 0}, 3, "panel");
    ExpectColour(image, kWidth - 5, kHeight - 5, {0, 0, 255}, 2, "scene");
}

TEST_F(WindowedRenderTest, ClosingTheWindowAsksTheEngineToQuit)
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The event waits in SDL's queue until a step reads it. That step still returns normally:
    // quitting is a request which the caller has to look up.
    _engine->Step(1.0f / 60.0f);
    EXPECT_TRUE(_engine->QuitRequested());
    EXPECT_TRUE(_window->CloseRequested());
}

TEST_F(WindowedRenderTest, ResizingTheWindowResizesTheScreenAndTheCameras)
{
    ASSERT_TRUE(_window->Resize(200, 100));
    // Gives the engine a frame to pass the new size on to the screen and the camera before they
    // are read.
    _engine->Step(1.0f / 60.0f);
    EXPECT_EQ(Orvel::Screen::Width(), 200);
    EXPECT_EQ(_camera->PixelHeight(), 100);
    const Image image = Capture();
    EXPECT_EQ(image.width, 200);
    EXPECT_EQ(image.height, 100);
}

TEST_F(WindowedRenderTest, SdlInputReadsMouseAndKeysWithTheOriginAtTheBottomLeft)
{
    _engine->AddSystem(std::make_unique<Orvel::InputSystem>(std::make_unique<Orvel::SdlInput>(_window)));
    // The server's own pointer moves arrive as well; put it where the click will be.
    _engine->Step(1.0f / 60.0f);
    SDL_WarpMouseInWindow(_window->Handle(), 10, 20);
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    // Ties the click to this window, as a real event would be.
    down.button.windowID = SDL_GetWindowID(_window->Handle());
    down.button.x = 10;
    down.button.y = 20;
    SDL_PushEvent(&down);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    // Only the scancode is filled in, so the key has to be recognised by its place on the keyboard
    // and not by its keycode.
    key.key.keysym.scancode = SDL_SCANCODE_F12;
    SDL_PushEvent(&key);
    _engine->Step(1.0f / 60.0f);
    EXPECT_TRUE(Orvel::Input::PointerPressed());
    EXPECT_TRUE(Orvel::Input::PointerHeld());
    // SDL counts rows down from the top, Input counts them up from the bottom. Rows run from 0 to
    // kHeight - 1, so row 20 becomes kHeight - 1 - 20.
    EXPECT_EQ(Orvel::Input::PointerPosition(), glm::vec2(10, kHeight - 1 - 20));
    EXPECT_TRUE(Orvel::Input::KeyPressed(Orvel::Key::F12));

    // Keeps the button, window and position of the press; only the type differs.
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&up);
    _engine->Step(1.0f / 60.0f);
    EXPECT_TRUE(Orvel::Input::PointerReleased());
    EXPECT_FALSE(Orvel::Input::PointerHeld());
    // No key-up was sent, so F12 is still held, but its pressed state lasted just for the frame in
    // which it went down.
    EXPECT_TRUE(Orvel::Input::KeyHeld(Orvel::Key::F12));
    EXPECT_FALSE(Orvel::Input::KeyPressed(Orvel::Key::F12));
}

// Stands outside the fixture because it needs window creation to fail.
TEST(WindowWithoutDisplay, SaysSoInOneLineAndGivesNone)
{
    // The dummy video driver stands for a machine with no display.
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    // Copied, since the pointer from getenv may no longer be valid once setenv has changed the
    // variable.
    const std::string saved = previous ? previous : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    [[maybe_unused]] KfTest::DriverAllocationScope driver;
    KfTest::LogCapture log;
    auto window = Orvel::Window::Create();
    // This and the checks below are EXPECTs, so a failure still reaches the code that restores the
    // environment.
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 1) << log.Dump();
    EXPECT_TRUE(log.Contains("--headless"));
    // A variable that was unset must be removed again; setting it to an empty string would not be
    // the same state.
    if (previous)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
}
} // namespace

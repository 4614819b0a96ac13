// The UI drawn into a real window (Xvfb with Mesa's software rasteriser when there is no display), read
// back from a screenshot. Skipped, with the reason, when no server or OpenGL 3.3 context can be had.

#include "engine/assets/AssetPaths.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIClipRect.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIRenderSystem.h"
#include "engine/ui/gl/GlUIDrawBackend.h"
#include "engine/window/Window.h"
#include "tests/support/LogCapture.h"
#include "tests/support/VirtualDisplay.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <unistd.h>

namespace
{
constexpr int kWidth = 160;
constexpr int kHeight = 120;

struct Shot
{
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    /// Pixel (x, y) counted from the bottom-left, as the UI counts.
    glm::ivec3 At(int x, int y) const
    {
        const std::size_t row = static_cast<std::size_t>(height - 1 - y);
        const std::size_t i = (row * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

class UIWindowedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string reason;
        if (!KfTest::VirtualDisplay::Acquire(reason))
            GTEST_SKIP() << "no X server for a window: " << reason;
        Orvel::WindowSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.vsync = false;
        settings.frameRateCap = 0;
        {
            KfTest::LogCapture quiet;
            _window = Orvel::Window::Create(settings);
        }
        if (!_window)
            GTEST_SKIP() << "no OpenGL 3.3 window could be opened";
        _engine = std::make_unique<Orvel::Engine>();
        _render = _engine->AddSystem(std::make_unique<Orvel::RenderSystem>(_window));
        _ui = _engine->AddSystem(std::make_unique<Orvel::UIRenderSystem>(_window));
        auto* cameraObject = _engine->scene().CreateObject("Main Camera");
        cameraObject->SetTag(Orvel::Camera::kMainCameraTag);
        cameraObject->AddComponent<Orvel::Camera>()->SetBackgroundColor({0, 0, 1, 1});
        _canvas = _engine->scene().CreateObject("Canvas")->AddComponent<Orvel::Canvas>();
        _canvas->SetScaling(Orvel::Canvas::ScaleMode::ConstantPixelSize);
        _dir = std::filesystem::temp_directory_path() / ("kf_ui_window_" + std::to_string(::getpid()));
        std::filesystem::create_directories(_dir);
    }

    void TearDown() override
    {
        _engine.reset();
        _window.reset();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    Orvel::Image* AddImage(const char* name, Orvel::Transform* parent, glm::vec2 position, glm::vec2 size,
                           glm::vec4 colour)
    {
        auto* image = _engine->scene().CreateObject(name, parent ? parent : &_canvas->transform())
                          ->AddComponent<Orvel::Image>();
        image->Rect()->SetAnchoredPosition(position);
        image->Rect()->SetSizeDelta(size);
        image->SetColor(colour);
        return image;
    }

    Shot Capture()
    {
        const auto path = _dir / ("shot_" + std::to_string(++_shots) + ".png");
        {
            KfTest::LogCapture quiet;
            EXPECT_TRUE(_render->RequestScreenshot(path.string()));
            _engine->Step(1.0f / 60.0f);
        }
        Shot shot;
        int channels = 0;
        stbi_uc* data = stbi_load(path.string().c_str(), &shot.width, &shot.height, &channels, 4);
        EXPECT_NE(data, nullptr);
        if (data)
        {
            shot.rgba.assign(data, data + static_cast<std::size_t>(shot.width) * shot.height * 4);
            stbi_image_free(data);
        }
        return shot;
    }

    static void ExpectColour(const Shot& shot, int x, int y, glm::ivec3 expected, int tolerance, const char* what)
    {
        const glm::ivec3 got = shot.At(x, y);
        EXPECT_LE(std::abs(got.r - expected.r), tolerance) << what << " at " << x << "," << y << ": " << got.r;
        EXPECT_LE(std::abs(got.g - expected.g), tolerance) << what << " at " << x << "," << y << ": " << got.g;
        EXPECT_LE(std::abs(got.b - expected.b), tolerance) << what << " at " << x << "," << y << ": " << got.b;
    }

    std::shared_ptr<Orvel::Window> _window;
    std::unique_ptr<Orvel::Engine> _engine;
    Orvel::RenderSystem* _render = nullptr;
    Orvel::UIRenderSystem* _ui = nullptr;
    Orvel::Canvas* _canvas = nullptr;
    std::filesystem::path _dir;
    int _shots = 0;
};

TEST_F(UIWindowedTest, ImagesDrawOverTheSceneBlendedAndClipped)
{
    AddImage("Red", nullptr, {-40, 0}, {40, 40}, {1, 0, 0, 1});
    AddImage("HalfGreen", nullptr, {40, 0}, {40, 40}, {0, 1, 0, 0.5f});
    Orvel::Image* viewport = AddImage("Viewport", nullptr, {0, -40}, {20, 20}, {0, 0, 0, 0});
    viewport->gameObject().AddComponent<Orvel::UIClipRect>();
    AddImage("Clipped", &viewport->transform(), {0, 0}, {100, 100}, {1, 1, 1, 1});
    const Shot shot = Capture();
    ASSERT_EQ(shot.width, kWidth);
    ExpectColour(shot, 40, 60, {255, 0, 0}, 2, "red image");
    ExpectColour(shot, 120, 60, {0, 128, 128}, 3, "half-transparent green over blue");
    ExpectColour(shot, 80, 20, {255, 255, 255}, 2, "inside the clip");
    ExpectColour(shot, 80, 35, {0, 0, 255}, 2, "above the clip");
    ExpectColour(shot, 100, 20, {0, 0, 255}, 2, "beside the clip");
    ExpectColour(shot, 5, 5, {0, 0, 255}, 2, "background");
    auto* gl = dynamic_cast<Orvel::GlUIDrawBackend*>(_ui->Backend());
    ASSERT_NE(gl, nullptr);
    EXPECT_EQ(gl->DrawCalls(), 2) << "one batch unclipped, one clipped";
}

TEST_F(UIWindowedTest, TexturesAndTextAreSampled)
{
    // A 2x1 texture: left half yellow, right half magenta.
    const std::uint8_t pixels[] = {255, 255, 0, 255, 255, 0, 255, 255};
    const std::string file = (_dir / "duo.png").string();
    ASSERT_NE(stbi_write_png(file.c_str(), 2, 1, 4, pixels, 8), 0);
    Orvel::Image* image = AddImage("Duo", nullptr, {0, 30}, {80, 20}, {1, 1, 1, 1});
    image->SetTexture(file);
    auto* text = _engine->scene().CreateObject("Label", &_canvas->transform())->AddComponent<Orvel::Text>();
    text->Rect()->SetAnchoredPosition({0, -30});
    text->Rect()->SetSizeDelta({150, 50});
    text->SetFontSize(40);
    text->SetText("WWWW");
    const Shot shot = Capture();
    ExpectColour(shot, 60, 90, {255, 255, 0}, 40, "left of the texture");
    ExpectColour(shot, 100, 90, {255, 0, 255}, 40, "right of the texture");
    int white = 0;
    for (int y = 10; y < 50; ++y)
        for (int x = 5; x < 155; ++x)
            if (shot.At(x, y).r > 200 && shot.At(x, y).g > 200)
                ++white;
    EXPECT_GT(white, 100) << "the text's glyphs are drawn";
}

} // namespace

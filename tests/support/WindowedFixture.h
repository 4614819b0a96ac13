#pragma once
// A real window for tests that read back what was drawn: a 160x120 window on a virtual display (Xvfb with
// Mesa's software rasteriser when there is no $DISPLAY), an engine with a render system drawing into it
// and a main camera with a blue background. The test is skipped, with the reason, when no X server or
// OpenGL 3.3 context can be had. Capture() renders one frame and reads the screenshot back.

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/window/Window.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stb_image.h>
#include <string>
#include <vector>

namespace KfTest
{
/// A screenshot as RGBA rows; pixels are counted from the top-left (as a PNG stores them) or from the
/// bottom-left (as the UI counts), whichever the fixture was made with.
struct Screenshot
{
    int width = 0, height = 0;
    bool fromBottom = false;
    std::vector<std::uint8_t> rgba;

    glm::ivec3 At(int x, int y) const
    {
        const int row = fromBottom ? height - 1 - y : y;
        const std::size_t i =
            (static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
            4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

class WindowedFixture : public ::testing::Test
{
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    enum class Origin
    {
        TopLeft,
        BottomLeft,
    };
    explicit WindowedFixture(Origin origin = Origin::TopLeft) : _origin(origin) {}

    void SetUp() override
    {
        _driverScope.emplace();
        std::string reason;
        if (!VirtualDisplay::Acquire(reason))
            GTEST_SKIP() << "no X server for a window: " << reason;
        Orvel::WindowSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.vsync = false;
        settings.frameRateCap = 0;
        {
            LogCapture quiet;
            _window = Orvel::Window::Create(settings);
        }
        if (!_window)
            GTEST_SKIP() << "no OpenGL 3.3 window could be opened on display " << std::getenv("DISPLAY");
        _engine = std::make_unique<Orvel::Engine>();
        _render = _engine->AddSystem(std::make_unique<Orvel::RenderSystem>(_window));
        auto* cameraObject = _engine->scene().CreateObject("Main Camera");
        cameraObject->SetTag(Orvel::Camera::kMainCameraTag);
        _camera = cameraObject->AddComponent<Orvel::Camera>();
        _camera->SetBackgroundColor({0, 0, 1, 1});
    }

    void TearDown() override
    {
        _engine.reset();
        _window.reset();
        _driverScope.reset();
    }

    /// Renders one frame, saves it as a PNG and reads the file back.
    Screenshot Capture()
    {
        const std::string path = _files / ("shot_" + std::to_string(++_shotCount) + ".png");
        {
            LogCapture quiet;
            EXPECT_TRUE(_render->RequestScreenshot(path));
            _engine->Step(1.0f / 60.0f);
        }
        Screenshot shot;
        shot.fromBottom = _origin == Origin::BottomLeft;
        int channels = 0;
        stbi_uc* data = stbi_load(path.c_str(), &shot.width, &shot.height, &channels, 4);
        EXPECT_NE(data, nullptr) << "no screenshot at " << path;
        if (data)
        {
            shot.rgba.assign(data, data + static_cast<std::size_t>(shot.width) *
                                              static_cast<std::size_t>(shot.height) * 4);
            stbi_image_free(data);
        }
        return shot;
    }

    /// Each channel of the pixel within tolerance of the expected colour.
    static void ExpectColour(const Screenshot& shot, int x, int y, glm::ivec3 expected, int tolerance,
                             const char* what)
    {
        const glm::ivec3 got = shot.At(x, y);
        EXPECT_LE(std::abs(got.r - expected.r), tolerance)
            << what << " at " << x << "," << y << ": " << got.r;
        EXPECT_LE(std::abs(got.g - expected.g), tolerance)
            << what << " at " << x << "," << y << ": " << got.g;
        EXPECT_LE(std::abs(got.b - expected.b), tolerance)
            << what << " at " << x << "," << y << ": " << got.b;
    }

    Origin _origin;
    std::optional<DriverAllocationScope> _driverScope;
    std::shared_ptr<Orvel::Window> _window;
    std::unique_ptr<Orvel::Engine> _engine;
    Orvel::RenderSystem* _render = nullptr;
    Orvel::Camera* _camera = nullptr;
    /// A folder for the test's files (screenshots and anything else it writes).
    TempFolder _files;
    int _shotCount = 0;
};
} // namespace KfTest

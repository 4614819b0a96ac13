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
#include "tests/support/WindowedFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <stb_image.h>
#include <stb_image_write.h>
#include <unistd.h>

namespace
{
using Shot = KfTest::Screenshot;

// The UI counts pixels from the bottom-left.
class UIWindowedTest : public KfTest::WindowedFixture
{
protected:
    UIWindowedTest() : WindowedFixture(Origin::BottomLeft) {}

    void SetUp() override
    {
        WindowedFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the code
        // below would go on without an engine or a window.
        if (IsSkipped())
            return;
        // The engine takes ownership of the system, so _ui is only a borrowed pointer, valid while
        // the engine lives.
        _ui = _engine->AddSystem(std::make_unique<Orvel::UIRenderSystem>(_window));
        _canvas = _engine->scene().CreateObject("Canvas")->AddComponent<Orvel::Canvas>();
        // One canvas unit is one pixel in this mode, so sizes and positions in the tests can be
        // compared directly with the screenshot.
        _canvas->SetScaling(Orvel::Canvas::ScaleMode::ConstantPixelSize);
    }

    // Adds a plain coloured image under the given parent, or directly under the canvas when the
    // parent is null. The position is measured from the parent's centre.
    Orvel::Image* AddImage(const char* name, Orvel::Transform* parent, glm::vec2 position, glm::vec2 size,
                           glm::vec4 colour)
    {
        auto* image = _engine->scene()
                          .CreateObject(name, parent ? parent : &_canvas->transform())
                          ->AddComponent<Orvel::Image>();
        image->Rect()->SetAnchoredPosition(position);
        image->Rect()->SetSizeDelta(size);
        image->SetColor(colour);
        return image;
    }

    Orvel::UIRenderSystem* _ui = nullptr;
    Orvel::Canvas* _canvas = nullptr;
};

TEST_F(UIWindowedTest, ImagesDrawOverTheSceneBlendedAndClipped)
{
    // Positions count from the window's centre, which is pixel (80, 60): the red square at -40 is
    // centred on (40, 60) and covers 20..60 by 40..80.
    AddImage("Red", nullptr, {-40, 0}, {40, 40}, {1, 0, 0, 1});
    AddImage("HalfGreen", nullptr, {40, 0}, {40, 40}, {0, 1, 0, 0.5f});
    // The viewport is fully transparent, so only its clipping shows. It covers 70..90 by 10..30,
    // while its white child would reach 30..130 by -30..70 unclipped. That is why the samples at
    // (80, 35) and (100, 20) must show the background.
    Orvel::Image* viewport = AddImage("Viewport", nullptr, {0, -40}, {20, 20}, {0, 0, 0, 0});
    viewport->gameObject().AddComponent<Orvel::UIClipRect>();
    AddImage("Clipped", &viewport->transform(), {0, 0}, {100, 100}, {1, 1, 1, 1});
    const Shot shot = Capture();
    ASSERT_EQ(shot.width, kWidth);
    ExpectColour(shot, 40, 60, {255, 0, 0}, 2, "red image");
    // Half of the green at 255 and half of the blue behind it give about 128 each.
    ExpectColour(shot, 120, 60, {0, 128, 128}, 3, "half-transparent green over blue");
    ExpectColour(shot, 80, 20, {255, 255, 255}, 2, "inside the clip");
    ExpectColour(shot, 80, 35, {0, 0, 255}, 2, "above the clip");
    ExpectColour(shot, 100, 20, {0, 0, 255}, 2, "beside the clip");
    ExpectColour(shot, 5, 5, {0, 0, 255}, 2, "background");
    // The cast yields null for any other backend, and only the OpenGL one is asked for its draw
    // calls here.
    auto* gl = dynamic_cast<Orvel::GlUIDrawBackend*>(_ui->Backend());
    ASSERT_NE(gl, nullptr);
    EXPECT_EQ(gl->DrawCalls(), 2) << "one batch unclipped, one clipped";
}

TEST_F(UIWindowedTest, TexturesAndTextAreSampled)
{
    // A 2x1 texture: left half yellow, right half magenta.
    const std::uint8_t pixels[] = {255, 255, 0, 255, 255, 0, 255, 255};
    // The file goes into the fixture's own folder, and the 8 in the write is the row stride of two
    // RGBA pixels.
    const std::string file = _files / "duo.png";
    ASSERT_NE(stbi_write_png(file.c_str(), 2, 1, 4, pixels, 8), 0);
    Orvel::Image* image = AddImage("Duo", nullptr, {0, 30}, {80, 20}, {1, 1, 1, 1});
    image->SetTexture(file);
    auto* text = _engine->scene().CreateObject("Label", &_canvas->transform())->AddComponent<Orvel::Text>();
    text->Rect()->SetAnchoredPosition({0, -30});
    text->Rect()->SetSizeDelta({150, 50});
    text->SetFontSize(40);
    text->SetText("WWWW");
    const Shot shot = Capture();
    // The image covers x 40..120, so 60 and 100 are the centres of its two stretched texels, where
    // filtering mixes in the least of the neighbour. The tolerance is wide because sampling need
    // not hit those centres exactly.
    ExpectColour(shot, 60, 90, {255, 255, 0}, 40, "left of the texture");
    ExpectColour(shot, 100, 90, {255, 0, 255}, 40, "right of the texture");
    // Counts near-white pixels across the label's area. The background is blue, with no red or
    // green, so only the glyphs can pass both thresholds.
    int white = 0;
    for (int y = 10; y < 50; ++y)
        for (int x = 5; x < 155; ++x)
            if (shot.At(x, y).r > 200 && shot.At(x, y).g > 200)
                ++white;
    // The bound is low on purpose, since the exact coverage depends on the font and its smoothing.
    EXPECT_GT(white, 100) << "the text's glyphs are drawn";
}

} // namespace

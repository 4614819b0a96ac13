/*
 * Builds whole UI screens from JSON and checks that loading, input, animation, layout and drawing
 * work together. Each test gets its own temporary asset folder holding a small texture, an
 * animation clip and a controller, and the asset root points there until the fixture is destroyed.
 * The main test loads a title screen, clicks its button through the event system, fades the title
 * in through its animator, and then checks the laid-out corners and counts the quads drawn. The
 * remaining tests cover a malformed button call, which fails the load, and a missing font, which
 * does not.
 */
#include "engine/assets/AssetPaths.h"
#include "engine/assets/Template.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimationClip.h"
#include "engine/ui/UIAnimator.h"
#include "engine/ui/UIAnimatorController.h"
#include "engine/ui/UITextureStore.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UIFixture.h"
#include "tests/support/LogCapture.h"

#include <filesystem>
#include <fstream>
#include <stb_image_write.h>

namespace
{

// Stands in for a game's own script: the button in the scene file reaches it through reflection,
// by type and method name.
class ScreenScript : public Orvel::Behaviour
{
    ORVEL_REFLECT(ScreenScript)
public:
    int plays = 0;
    void OnPlay() { ++plays; }
};

// The scene file names both "ScreenScript" and "OnPlay", so these strings have to match the JSON
// below.
ORVEL_REGISTER_TYPE(ScreenScript, Orvel::Behaviour) { type.Method("OnPlay", &ScreenScript::OnPlay); }

class UISceneFileTest : public KfTest::UIFixture
{
protected:
    UISceneFileTest()
    {
        // Saved before the root is changed, so that the destructor can put it back for the tests
        // that follow.
        _previousRoot = Orvel::AssetPaths::Root();
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        _dir = std::filesystem::temp_directory_path() /
               ("kf_ui_scene_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_dir / "animations");
        std::filesystem::create_directories(_dir / "textures");
        Orvel::AssetPaths::SetRoot(_dir.string());
        // Files are named relative to the root, so a clip or controller cached by an earlier test
        // could otherwise answer for the same name in this folder.
        Orvel::UIAnimationClip::ClearCache();
        Orvel::UIAnimatorController::ClearCache();
        // Four RGBA pixels in a 2x2 image: red and green in the first row, blue and white in the
        // second. The last argument of the write is the row stride, 2 * 4 = 8 bytes.
        const std::uint8_t pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        stbi_write_png((_dir / "textures/logo.png").string().c_str(), 2, 2, 4, pixels, 8);
        // Alpha goes from 0 to 1 over 0.2 seconds. The title test has to run at least that long
        // before it expects full opacity.
        Write("animations/fade_in.json", R"({"length": 0.2, "curves": [{"property": "alpha", "keys": [[0, 0], [0.2, 1]]}]})");
        // "Hidden" has no clip, so the alpha from the scene file stands until SHOW becomes true
        // and "In" plays the fade.
        Write("animations/title.json", R"({"parameters": {"SHOW": false}, "states": [
            {"name": "Hidden"}, {"name": "In", "clip": "animations/fade_in.json"}],
            "transitions": [{"from": "Hidden", "to": "In", "conditions": {"SHOW": true}}]})");
    }
    ~UISceneFileTest() override
    {
        Orvel::AssetPaths::SetRoot(_previousRoot);
        Orvel::UIAnimationClip::ClearCache();
        Orvel::UIAnimatorController::ClearCache();
        Orvel::TemplateAsset::ClearCache();
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    // The temporary stream closes at the end of the statement, so the file is complete when this
    // returns. The name is relative to the test's folder, and its subfolder must exist already.
    void Write(const std::string& name, const std::string& text) { std::ofstream(_dir / name) << text; }

    std::filesystem::path _dir;
    std::string _previousRoot;
};

// The script sits on a root object outside the canvas, and the button finds it by the path
// "/Game". The label covers the whole button but has _raycastTarget off, so that it does not take
// the press. "Broken" names a texture that is never written, to exercise the fallback inside an
// otherwise good screen.
const char* kTitleScreen = R"({"objects": [
  {"name": "Game", "components": [{"type": "ScreenScript"}]},
  {"name": "UI", "components": [{"type": "Canvas", "_referenceResolution": [1080, 1920], "_matchWidthOrHeight": 0,
                                 "_sortingOrder": 5}],
   "children": [
    {"name": "Title",
     "components": [{"type": "UIRect", "_anchorMin": [0, 1], "_anchorMax": [1, 1], "_pivot": [0.5, 1],
                     "_sizeDelta": [0, 600]},
                    {"type": "CanvasGroup", "_alpha": 0},
                    {"type": "UIAnimator", "_controller": "animations/title.json", "_updateMode": "Unscaled"},
                    {"type": "VerticalLayoutGroup", "_spacing": 20, "_padding": [0, 0, 40, 0],
                     "_childAlignment": "UpperCenter"}],
     "children": [
      {"name": "Logo", "components": [{"type": "UIRect", "_sizeDelta": [400, 200]},
                                      {"type": "Image", "_texture": "textures/logo.png"}]},
      {"name": "Best", "components": [{"type": "UIRect", "_sizeDelta": [600, 80]},
                                      {"type": "Text", "_text": "BEST: 12", "_fontSize": 48,
                                       "_alignment": "MiddleCenter", "_color": [1, 1, 0]}]}
     ]},
    {"name": "Play",
     "components": [{"type": "UIRect", "_anchoredPosition": [0, -400], "_sizeDelta": [500, 160]},
                    {"type": "Image", "_color": [0.2, 0.6, 0.2, 1]},
                    {"type": "Button", "_pressedColor": [0.5, 0.5, 0.5, 1],
                     "_onClick": [{"target": "/Game", "component": "ScreenScript", "method": "OnPlay"}]}],
     "children": [
      {"name": "Label", "components": [{"type": "UIRect", "_anchorMin": [0, 0], "_anchorMax": [1, 1],
                                        "_sizeDelta": [0, 0]},
                                       {"type": "Text", "_text": "PLAY", "_raycastTarget": false}]}
     ]},
    {"name": "Broken", "components": [{"type": "Image", "_texture": "textures/missing.png"}]}
   ]}
]})";

TEST_F(UISceneFileTest, ASceneFileDeclaresAScreenOfImagesTextsAndButtons)
{
    KfTest::LogCapture log;
    ASSERT_TRUE(scene().LoadJson(nlohmann::json::parse(kTitleScreen), "title.json")) << log.Dump();
    // Several frames pass before the warning is counted, so a warning logged in each frame would
    // fail the next check.
    Step(3);
    EXPECT_EQ(log.Count("[Image] 'Broken': texture 'textures/missing.png' cannot be used"), 1) << log.Dump();

    auto* script = scene().Find("Game")->GetComponent<ScreenScript>();
    auto* play = scene().Find("UI/Play")->GetComponent<Orvel::Button>();
    ASSERT_NE(play, nullptr);
    // The scene file sets no target graphic, so the button has to pick the Image on its own
    // object.
    EXPECT_EQ(play->TargetGraphic(), play->GetComponent<Orvel::Image>());
    ASSERT_TRUE(_events->SimulateClick(*play));
    Step(2);
    EXPECT_EQ(script->plays, 1) << "the label on the button lets the press through to it";

    // The title starts transparent and fades in when its animator is told to show.
    auto* title = scene().Find("UI/Title");
    EXPECT_FLOAT_EQ(title->GetComponent<Orvel::CanvasGroup>()->Alpha(), 0.0f);
    title->GetComponent<Orvel::UIAnimator>()->SetBool("SHOW", true);
    // These frames have to add up to more than the clip's 0.2 seconds.
    Step(15);
    EXPECT_FLOAT_EQ(title->GetComponent<Orvel::CanvasGroup>()->Alpha(), 1.0f);

    // Laid out top-down inside the title: the logo 40 units under its top edge, the text below it.
    glm::vec3 logo[4], best[4];
    scene().Find("UI/Title/Logo")->GetComponent<Orvel::UIRect>()->GetWorldCorners(logo);
    scene().Find("UI/Title/Best")->GetComponent<Orvel::UIRect>()->GetWorldCorners(best);
    // The title is stretched along the canvas's top edge, so its top is at 1920 units. The top
    // padding of 40 puts the logo at 1880 units, or 940 pixels. The logo's height of 200 and the
    // spacing of 20 then put the text at 1660 units, or 830 pixels.
    EXPECT_NEAR(logo[1].y, (1920 - 40) * 0.5f, 1e-3f);
    EXPECT_NEAR(best[1].y, (1920 - 40 - 200 - 20) * 0.5f, 1e-3f);

    _render->BuildDrawList();
    const auto& quads = _render->DrawList().Quads();
    // Quads are told apart by texture: the logo's own id, 0 for a plain colour, and anything else
    // is taken to be a font atlas. The draw list is rebuilt first so that it shows the title after
    // its fade.
    int textured = 0, glyphs = 0, plain = 0;
    const std::uint32_t logoTexture = scene().Find("UI/Title/Logo")->GetComponent<Orvel::Image>()->TextureId();
    // If the logo had no texture its id would be 0, and the plain quads below would be counted as
    // textured.
    EXPECT_NE(logoTexture, 0u);
    for (const Orvel::UIQuad& q : quads)
    {
        if (q.texture == logoTexture)
            ++textured;
        else if (q.texture == 0)
            ++plain;
        else
            ++glyphs;
    }
    EXPECT_EQ(textured, 1);
    EXPECT_EQ(plain, 2) << "the button and the broken image drawn in its colour";
    EXPECT_EQ(glyphs, 11) << "BEST: 12 and PLAY (spaces draw nothing)";
    // The missing texture is reported below error level, because the screen still loads and draws.
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 0) << log.Dump();
}

TEST_F(UISceneFileTest, ABadCallInAButtonFieldFailsTheLoadWithTheField)
{
    KfTest::LogCapture log;
    // The method is given as a number where a name is needed. The load has to return false, and
    // the log has to name the field so that the mistake can be found in the file.
    const char* bad = R"({"objects": [{"name": "UI", "components": [{"type": "Canvas"}], "children": [
        {"name": "Play", "components": [{"type": "Image"}, {"type": "Button", "_onClick": [{"method": 3}]}]}]}]})";
    EXPECT_FALSE(scene().LoadJson(nlohmann::json::parse(bad), "bad.json"));
    EXPECT_EQ(log.Count("_onClick"), 1) << log.Dump();
}

TEST_F(UISceneFileTest, AMissingFontFallsBackToTheDefaultWithOneWarning)
{
    KfTest::LogCapture log;
    auto* text = Make<Orvel::Text>("Score", nullptr, {0, 0}, {400, 100});
    text->SetFont("fonts/missing.ttf");
    text->SetText("42");
    Step(3);
    EXPECT_EQ(log.Count("[Text] 'Score': font 'fonts/missing.ttf' cannot be used"), 1) << log.Dump();
    // Two glyphs for "42" show that the text is still laid out, with another font in place of the
    // missing one.
    EXPECT_EQ(text->Glyphs().size(), 2u);
}

} // namespace

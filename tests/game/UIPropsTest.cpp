/*
 * Builds small UI props from inline JSON, steps the scene a known number of frames and compares
 * opacity, scale, position and rotation with values worked out by hand. Frame counts add up within
 * a test, so changing one Step shifts the values expected after it. The ball and the panel are
 * also reset, to tell what Reset changes at once from what waits for the next frame.
 */
#include "game/AlphaAndScale.h"
#include "game/PanelMover.h"
#include "game/Spinner.h"

#include "engine/assets/Template.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"

#include <nlohmann/json.hpp>

namespace
{
using nlohmann::json;

/// Frames of 1/64 s keep the animation's steps exact.
constexpr float kExactFrame = 1.0f / 64.0f;

class UIPropsTest : public KfTest::EngineFixture
{
protected:
    Orvel::GameObject* Make(const json& desc)
    {
        // The description is inline, so a prop needs no template file. The quaternion is written w
        // first, which makes it the identity, and the origin matters to the panel test, which
        // measures its offsets from y = 0.
        Orvel::TemplateRef templ(Orvel::TemplateAsset::FromJson(desc, "ui prop"));
        return scene().Instantiate(templ, glm::vec3(0), glm::quat(1, 0, 0, 0));
    }
    // Asks for the Graphic base, so one helper serves both Image and Text children. The child must
    // exist and carry a graphic, because both lookups are dereferenced unchecked.
    static float Alpha(Orvel::GameObject* object, const char* child)
    {
        auto* graphic = object->transform().FindChild(child)->gameObject().GetComponent<Orvel::Graphic>();
        return graphic->Color().a;
    }
    static glm::vec3 Scale(Orvel::GameObject* object, const char* child)
    {
        return object->transform().FindChild(child)->LocalScale();
    }
};

// The reference paths start with the root's own name, while Alpha and Scale look children up by
// the bare name. Renaming the ball or a child means changing both.
json ResultBall(bool ignoreImage = false)
{
    return {{"name", "Ball"},
            {"components",
             {{{"type", "AlphaAndScale"},
               {"_startAlpha", 0.2},
               {"_image", "Ball/Image"},
               {"_glow", "Ball/Glow"},
               {"_text", "Ball/Text"},
               {"_ignoreImage", ignoreImage}}}},
            {"children",
             {{{"name", "Image"}, {"components", {{{"type", "Image"}}}}},
              {{"name", "Glow"}, {"components", {{{"type", "Image"}}}}},
              {{"name", "Text"}, {"components", {{{"type", "Text"}, {"_text", "12"}}}}}}}};
}

TEST_F(UIPropsTest, AResultBallPopsToItsPeakSettlesAndThenRevealsItsText)
{
    Orvel::GameObject* ball = Make(ResultBall());
    auto* pop = ball->GetComponent<AlphaAndScale>();
    Step(1, kExactFrame);
    // Scale gains 0.25 a frame, or 16 per second. The image gains 0.125 a frame, so it reads less
    // than _startAlpha 0.2 here: its fade counts from 0, not from the start opacity.
    EXPECT_FLOAT_EQ(ball->transform().LocalScale().x, 0.25f);
    EXPECT_FLOAT_EQ(Alpha(ball, "Image"), 0.125f);
    EXPECT_FLOAT_EQ(Alpha(ball, "Text"), 0.2f) << "the text waits at its start opacity";
    EXPECT_FLOAT_EQ(Alpha(ball, "Glow"), 0.0f);

    // Six frames in all: 6 * 0.25 = 1.5.
    Step(5, kExactFrame); // 3/32 s: at the peak
    EXPECT_FLOAT_EQ(ball->transform().LocalScale().x, 1.5f);
    // The way back has the same pace, 1.5 - 2 * 0.25 = 1.0, and the image has now had 8 * 0.125 =
    // 1.0.
    Step(2, kExactFrame); // 1/32 s more: settled
    EXPECT_FLOAT_EQ(ball->transform().LocalScale().x, 1.0f);
    EXPECT_EQ(ball->transform().LocalScale().z, 1.0f);
    EXPECT_FLOAT_EQ(Alpha(ball, "Image"), 1.0f);
    EXPECT_FALSE(pop->_isDone());

    Step(4, kExactFrame); // half of the reveal
    // A fade starting at 0.2 would read 0.6 at the halfway mark; 0.5 shows that the text's fade
    // counts from 0 too.
    EXPECT_FLOAT_EQ(Alpha(ball, "Text"), 0.5f);
    EXPECT_FLOAT_EQ(Alpha(ball, "Glow"), 0.5f);
    EXPECT_FLOAT_EQ(Scale(ball, "Glow").x, 0.625f);
    EXPECT_FLOAT_EQ(Scale(ball, "Text").y, 0.5f);
    EXPECT_FALSE(pop->_isDone());
    Step(4, kExactFrame); // 1/8 s after settling
    EXPECT_TRUE(pop->_isDone());
    EXPECT_FLOAT_EQ(Alpha(ball, "Text"), 1.0f);
    // The glow keeps growing to 1.25 while it fades, so it is invisible at its largest.
    EXPECT_FLOAT_EQ(Alpha(ball, "Glow"), 0.0f);
    EXPECT_FLOAT_EQ(Scale(ball, "Glow").x, 1.25f);
    Step(3, kExactFrame);
    EXPECT_FLOAT_EQ(Scale(ball, "Text").x, 1.0f) << "nothing moves once done";

    pop->Reset();
    EXPECT_FALSE(pop->_isDone());
    // No Step since Reset: the opacities are put back by the call itself.
    EXPECT_FLOAT_EQ(Alpha(ball, "Image"), 0.2f);
    EXPECT_FLOAT_EQ(Alpha(ball, "Glow"), 0.0f);
    Step(1, kExactFrame);
    EXPECT_FLOAT_EQ(ball->transform().LocalScale().x, 0.25f) << "the pop plays again";
}

TEST_F(UIPropsTest, ResetEnablesTheImageUnlessTheBallIgnoresIt)
{
    // Each pass builds its own ball, so nothing disabled in the first pass reaches the second.
    for (bool ignore : {false, true})
    {
        Orvel::GameObject* ball = Make(ResultBall(ignore));
        Step(1, kExactFrame);
        auto* image = ball->transform().FindChild("Image")->gameObject().GetComponent<Orvel::Image>();
        auto* text = ball->transform().FindChild("Text")->gameObject().GetComponent<Orvel::Text>();
        image->SetEnabled(false);
        text->SetEnabled(false);
        ball->GetComponent<AlphaAndScale>()->Reset();
        EXPECT_EQ(image->Enabled(), !ignore) << "ignoreImage " << ignore;
        EXPECT_TRUE(text->Enabled());
    }
}

TEST_F(UIPropsTest, TheButtonPanelRisesIntoPlaceAndFadesIn)
{
    Orvel::GameObject* panel = Make(
        {{"name", "Panel"},
         {"components",
          {{{"type", "PanelMover"}, {"_homeButton", "Panel/Home"}, {"_continueButton", "Panel/Continue"}}}},
         {"children",
          {{{"name", "Home"}, {"components", {{{"type", "Image"}}}}},
           {{"name", "Continue"}, {"components", {{{"type", "Image"}}}}}}}});
    // Made at the origin: its resting place. It starts 100 below with transparent buttons.
    EXPECT_FLOAT_EQ(panel->transform().LocalPosition().y, -100.0f);
    // Read before any Step, so the start state is already in place when Make returns.
    EXPECT_FLOAT_EQ(Alpha(panel, "Home"), 0.0f);
    // The rise takes 1/6 s, which is 10 of these frames: 5 frames cover half of the 100 units and
    // half of the fade.
    Step(5, 1.0f / 60.0f);
    EXPECT_NEAR(panel->transform().LocalPosition().y, -50.0f, 1e-3f);
    EXPECT_NEAR(Alpha(panel, "Continue"), 0.5f, 1e-5f);
    // Eleven frames in all, one more than the rise needs, so this also checks that the panel stops
    // at its resting place.
    Step(6, 1.0f / 60.0f); // a sixth of a second and more
    EXPECT_NEAR(panel->transform().LocalPosition().y, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Alpha(panel, "Home"), 1.0f);

    panel->GetComponent<PanelMover>()->Reset();
    EXPECT_FLOAT_EQ(Alpha(panel, "Home"), 0.0f);
    EXPECT_NEAR(panel->transform().LocalPosition().y, 0.0f, 1e-4f)
        << "the position follows on the next frame";
    // One frame of ten: -100 + 100 / 10 = -90.
    Step(1, 1.0f / 60.0f);
    EXPECT_NEAR(panel->transform().LocalPosition().y, -90.0f, 1e-3f);
}

TEST_F(UIPropsTest, ASpinnerTurnsClockwiseAtItsSpeed)
{
    Orvel::GameObject* spinner =
        Make({{"name", "Spinner"}, {"components", {{{"type", "Spinner"}, {"_speed", 90.0}}}}});
    // 60 frames of 1/60 s at 90 degrees per second make 90 degrees, which turns the local x axis
    // from (1, 0, 0) to (0, -1, 0).
    Step(60, 1.0f / 60.0f);
    const glm::vec3 right = spinner->transform().LocalRotation() * glm::vec3(1, 0, 0);
    EXPECT_NEAR(right.x, 0.0f, 1e-3f);
    EXPECT_NEAR(right.y, -1.0f, 1e-3f) << "a quarter turn clockwise on the screen";
}

} // namespace

/*
 * Checks the two things a purchase cost is turned into: a short text of kind and amount or id, and
 * the look of a purchase button. For the button, sprites are looked up by cost kind and matched to
 * the images by position, and the label takes the amount, a price or a text given by the caller.
 * Images left without a sprite are disabled, and a cost of no usable kind leaves the label as it
 * was.
 */
#include "core/prefs/PurchaseCost.h"

#include "engine/runtime/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
using KorvaEngine::PurchaseCost;
using EType = PurchaseCost::EType;

TEST(PurchaseCostTest, ToStringOfEachKind)
{
    const struct
    {
        PurchaseCost cost;
        const char* expected;
    } cases[] = {
        {PurchaseCost::NULL_COST(), "NULL"},
        {PurchaseCost(EType::SOFT_CURRENCY, 150), "SOFT:150"},
        {PurchaseCost(EType::HARD_CURRENCY, -2), "HARD:-2"},
        {PurchaseCost(EType::REAL_CURRENCY, 0, "gems_small"), "REAL:gems_small"},
        {PurchaseCost(EType::REWARD_VIDEO_AD, 0, "", "shop_rv"), "RVAD:shop_rv"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.cost.ToString(), c.expected);

    KfTest::LogCapture log;
    // Casting 9 gives a value outside the known kinds, to reach the fallback: empty text and a log
    // entry.
    EXPECT_EQ(PurchaseCost(static_cast<EType>(9), 1).ToString(), "");
    EXPECT_TRUE(log.Contains("[PurchaseCost] Unhandled type: 9"));
}

class PurchaseButtonTest : public ::testing::Test
{
protected:
    PurchaseButtonTest()
    {
        Orvel::GameObject* button = _engine.scene().CreateObject("Button");
        for (int i = 0; i < 3; ++i)
            images.push_back(
                _engine.scene().CreateObject("Image", &button->transform())->AddComponent<Orvel::Image>());
        text = _engine.scene().CreateObject("Cost", &button->transform())->AddComponent<Orvel::Text>();
    }

    // Owns the scene in which the images and the text live, so the raw pointers below are valid
    // only as long as this member.
    Orvel::Engine _engine;
    std::vector<Orvel::Image*> images;
    Orvel::Text* text = nullptr;
};

TEST_F(PurchaseButtonTest, MissingSpritesDisableTheirImages)
{
    // There are three images, but the first list has two entries, the second of them empty, and
    // the other list has three. One button therefore meets a filled, an empty and a missing
    // sprite.
    const PurchaseCost::ButtonSprites sprites = {
        {EType::SOFT_CURRENCY, {"ui/coin.png", ""}},
        {EType::REWARD_VIDEO_AD, {"ui/film.png", "ui/play.png", "ui/x.png"}}};
    PurchaseCost::SetupPurchaseButtonHelper(images, sprites, text, PurchaseCost(EType::SOFT_CURRENCY, 30));
    EXPECT_EQ(images[0]->TexturePath(), "ui/coin.png");
    EXPECT_TRUE(images[0]->Enabled());
    EXPECT_FALSE(images[1]->Enabled()) << "an empty sprite";
    EXPECT_FALSE(images[2]->Enabled()) << "past the end of the sprite list";
    EXPECT_EQ(text->GetText(), "30");

    PurchaseCost::SetupPurchaseButtonHelper(
        images, sprites, text, PurchaseCost(EType::REWARD_VIDEO_AD, 0, "", "p"), std::string("Watch"));
    // The previous call disabled this image, so a sprite must also switch it back on.
    EXPECT_TRUE(images[2]->Enabled());
    EXPECT_EQ(text->GetText(), "Watch");

    PurchaseCost::SetupPurchaseButtonHelper(images, sprites, text,
                                            PurchaseCost(EType::REAL_CURRENCY, 0, "id"));
    EXPECT_FALSE(images[0]->Enabled()) << "no sprites for this kind";
    EXPECT_EQ(text->GetText(), "$2.99");

    KfTest::LogCapture log;
    PurchaseCost::SetupPurchaseButtonHelper({}, sprites, text, PurchaseCost::NULL_COST());
    EXPECT_TRUE(log.Contains("[PurchaseCost] SetupPurchaseButtonHelper: Unexpected cost type: 0"));
    EXPECT_EQ(text->GetText(), "$2.99") << "the text is left alone";
    // Nothing is checked afterwards: the call just has to survive a null image, a null text and a
    // kind without sprites.
    PurchaseCost::SetupPurchaseButtonHelper({nullptr}, sprites, nullptr,
                                            PurchaseCost(EType::HARD_CURRENCY, 5));
}

} // namespace

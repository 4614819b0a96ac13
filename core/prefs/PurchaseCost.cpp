/*
 * Describes a cost as text for logs and dresses a buy button to match it. Both jobs switch on the
 * cost's type, which decides which of the other fields is read; the fields that belong to other
 * types are ignored.
 */
#include "core/prefs/PurchaseCost.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <utility>

namespace KorvaEngine
{

PurchaseCost::PurchaseCost(EType type, int hardSoftCurrencyAmount, std::string realCurrencyPurchaseId,
                           std::string rewardAdPlacementId)
    : _type(type), _hardSoftCurrencyAmount(hardSoftCurrencyAmount),
      _realCurrencyPurchaseId(std::move(realCurrencyPurchaseId)),
      _rewardAdPlacementId(std::move(rewardAdPlacementId))
{
}

const PurchaseCost& PurchaseCost::NULL_COST()
{
    // Built once on the first call and shared by reference, so callers that want to change it must
    // take a copy.
    static const PurchaseCost cost;
    return cost;
}

std::string PurchaseCost::ToString() const
{
    switch (_type)
    {
    case EType::NULL_TYPE:
        return "NULL";
    case EType::SOFT_CURRENCY:
        return "SOFT:" + std::to_string(_hardSoftCurrencyAmount);
    case EType::HARD_CURRENCY:
        return "HARD:" + std::to_string(_hardSoftCurrencyAmount);
    case EType::REAL_CURRENCY:
        return "REAL:" + _realCurrencyPurchaseId;
    case EType::REWARD_VIDEO_AD:
        return "RVAD:" + _rewardAdPlacementId;
    }
    // Reached only by a value cast from outside the enumeration, since every enumerator returns
    // above. Leaving out a default case lets compilers warn when a new enumerator has no case.
    Orvel::LogError(std::string(LOG_TAG) + "Unhandled type: " + std::to_string(static_cast<int>(_type)));
    return {};
}

void PurchaseCost::SetupPurchaseButtonHelper(const std::vector<Orvel::Image*>& buttonImages,
                                             const ButtonSprites& buttonSprites, Orvel::Text* costText,
                                             const PurchaseCost& cost,
                                             const std::optional<std::string>& rvAdText)
{
    if (!buttonImages.empty())
    {
        // Stands in for a kind with no entry, so such a cost disables every non-null image instead
        // of leaving the sprites of an earlier cost.
        static const std::vector<std::string> none;
        const auto found = buttonSprites.find(cost._type);
        const std::vector<std::string>& sprites = found != buttonSprites.end() ? found->second : none;
        for (std::size_t i = 0; i < buttonImages.size(); ++i)
        {
            Orvel::Image* image = buttonImages[i];
            if (!image)
                continue;
            // One branch is an element and the other a temporary, so the result is a copy that
            // this reference keeps alive until the end of the loop body.
            const std::string& sprite = i < sprites.size() ? sprites[i] : std::string();
            image->SetTexture(sprite);
            image->SetEnabled(!sprite.empty());
        }
    }
    std::string text;
    switch (cost._type)
    {
    case EType::SOFT_CURRENCY:
    case EType::HARD_CURRENCY:
        text = std::to_string(cost._hardSoftCurrencyAmount);
        break;
    case EType::REAL_CURRENCY:
        text = "$2.99";
        break;
    case EType::REWARD_VIDEO_AD:
        text = rvAdText.value_or("");
        break;
    default:
        // NULL_TYPE lands here too. The images have already been changed by then; only the text
        // keeps its old content.
        Orvel::LogError(std::string(LOG_TAG) + "SetupPurchaseButtonHelper: Unexpected cost type: " +
                        std::to_string(static_cast<int>(cost._type)));
        return;
    }
    if (costText)
        costText->SetText(text);
}

} // namespace KorvaEngine

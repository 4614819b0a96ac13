#pragma once
// What an item costs: an amount of soft or hard currency, a store purchase (by product id) or watching a
// rewarded advert (by placement id), and a helper that dresses a buy button for a cost.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Orvel
{
class Image;
class Text;
} // namespace Orvel

namespace KorvaEngine
{

class PurchaseCost
{
public:
    static constexpr const char* LOG_TAG = "[PurchaseCost] ";

    // `NULL` cannot name a member in C++ (it is a macro), so the empty kind is NULL_TYPE.
    enum class EType
    {
        NULL_TYPE = 0,
        SOFT_CURRENCY = 1,
        HARD_CURRENCY = 2,
        REAL_CURRENCY = 3,
        REWARD_VIDEO_AD = 4,
    };

    /// The sprites (texture paths) of a buy button's images, per kind of cost.
    using ButtonSprites = std::map<EType, std::vector<std::string>>;

    PurchaseCost() = default;
    PurchaseCost(EType type, int hardSoftCurrencyAmount, std::string realCurrencyPurchaseId = {},
                 std::string rewardAdPlacementId = {});

    /// The shared empty cost.
    static const PurchaseCost& NULL_COST();

    EType _pType() const { return _type; }
    void _pType(EType type) { _type = type; }
    int _pHardSoftCurrencyAmount() const { return _hardSoftCurrencyAmount; }
    void _pHardSoftCurrencyAmount(int amount) { _hardSoftCurrencyAmount = amount; }
    const std::string& _pRealCurrencyPurchaseId() const { return _realCurrencyPurchaseId; }
    void _pRealCurrencyPurchaseId(std::string id) { _realCurrencyPurchaseId = std::move(id); }
    const std::string& _pRewardAdPlacementId() const { return _rewardAdPlacementId; }
    void _pRewardAdPlacementId(std::string id) { _rewardAdPlacementId = std::move(id); }

    /// "NULL", "SOFT:<amount>", "HARD:<amount>", "REAL:<product id>" or "RVAD:<placement id>"; for a type
    /// value outside the enumeration, "" and the error "Unhandled type: <value>".
    std::string ToString() const;

    /// Gives image i the sprite at index i of the cost kind's sprites and enables it only when it has one
    /// (images past the end of the list are disabled; null images are skipped). Then sets the cost text:
    /// the amount for currencies, "$2.99" for a store purchase, `rvAdText` (or "") for an advert; for any
    /// other type one error line and the text is left alone.
    static void SetupPurchaseButtonHelper(const std::vector<Orvel::Image*>& buttonImages,
                                          const ButtonSprites& buttonSprites, Orvel::Text* costText,
                                          const PurchaseCost& cost,
                                          const std::optional<std::string>& rvAdText = std::nullopt);

private:
    EType _type = EType::NULL_TYPE;
    int _hardSoftCurrencyAmount = 0;
    std::string _realCurrencyPurchaseId;
    std::string _rewardAdPlacementId;
};

} // namespace KorvaEngine

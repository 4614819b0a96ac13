/*
 * Sorts curve keys as they are set, so that Evaluate can find the enclosing pair in one forward
 * pass.
 */
#include "ui/navigation/AnalogButtonParams.h"

#include <algorithm>

namespace KorvaEngine
{
namespace
{
void SortKeys(AnalogButtonParams::Curve& curve)
{
    // The stable sort keeps keys of equal progress in their given order, so two of them can form a
    // step.
    std::stable_sort(curve.begin(), curve.end(),
                     [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x; });
}
} // namespace

void AnalogButtonParams::SetDownCurve(Curve curve)
{
    SortKeys(curve);
    _downCurve = std::move(curve);
}

void AnalogButtonParams::SetUpCurve(Curve curve)
{
    SortKeys(curve);
    _upCurve = std::move(curve);
}

float AnalogButtonParams::Evaluate(const Curve& curve, float progress)
{
    if (curve.empty())
        return 0.0f;
    if (progress <= curve.front().x)
        return curve.front().y;
    if (progress >= curve.back().x)
        return curve.back().y;
    for (std::size_t i = 1; i < curve.size(); ++i)
    {
        const glm::vec2 a = curve[i - 1], b = curve[i];
        // For keys (0, 0) and (0.5, 1), progress 0.25 gives 0 + 1 * 0.25 / 0.5 = 0.5.
        if (progress <= b.x)
            return b.x > a.x ? a.y + (b.y - a.y) * (progress - a.x) / (b.x - a.x) : b.y;
    }
    // Reached when no comparison holds, as with a NaN progress.
    return curve.back().y;
}
} // namespace KorvaEngine

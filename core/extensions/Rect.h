#pragma once
// An axis-aligned 2D rectangle by its position (the minimum corner) and size, as the UI and screen
// helpers pass them around.

#include <glm/glm.hpp>

namespace KorvaEngine
{

struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    /// The rectangle spanned by two corners (min and max).
    static Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax)
    {
        return Rect{xMin, yMin, xMax - xMin, yMax - yMin};
    }

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 min() const { return {xMin(), yMin()}; }
    glm::vec2 max() const { return {xMax(), yMax()}; }
    bool operator==(const Rect&) const = default;
};

} // namespace KorvaEngine

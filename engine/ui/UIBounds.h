#pragma once
// An axis-aligned rectangle (x right, y up): a UI rectangle in its own local space, or an area of the
// screen in pixels from the bottom-left corner.

#include <algorithm>
#include <glm/glm.hpp>

namespace Orvel
{

struct UIBounds
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    static UIBounds FromMinMax(const glm::vec2& min, const glm::vec2& max)
    {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool IsEmpty() const { return !(width > 0.0f) || !(height > 0.0f); }

    /// Edges count as inside; an empty rectangle contains nothing.
    bool Contains(const glm::vec2& p) const
    {
        return !IsEmpty() && p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    /// The common part; empty (zero size) when they do not meet.
    UIBounds Intersection(const UIBounds& o) const
    {
        const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        const float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    bool operator==(const UIBounds&) const = default;
};

} // namespace Orvel

#pragma once
// Where content sits in a box: nine places from upper-left to lower-right. Used by texts and layout
// groups; written by name in scene files ("MiddleCenter").

#include "engine/reflect/FieldCodec.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

namespace Orvel
{

enum class UIAlignment
{
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// The alignment as fractions of the free space from the bottom-left: x 0, 0.5 or 1 (left to right),
/// y 0, 0.5 or 1 (bottom to top).
inline glm::vec2 AlignmentFraction(UIAlignment a)
{
    const int i = static_cast<int>(a);
    const int column = ((i % 3) + 3) % 3;
    const int row = std::clamp(i / 3, 0, 2);
    return {column * 0.5f, 1.0f - row * 0.5f};
}

template <> struct EnumNames<UIAlignment>
{
    static constexpr bool kDefined = true;
    static std::vector<std::pair<UIAlignment, std::string>> Names()
    {
        return {{UIAlignment::UpperLeft, "UpperLeft"},     {UIAlignment::UpperCenter, "UpperCenter"},
                {UIAlignment::UpperRight, "UpperRight"},   {UIAlignment::MiddleLeft, "MiddleLeft"},
                {UIAlignment::MiddleCenter, "MiddleCenter"}, {UIAlignment::MiddleRight, "MiddleRight"},
                {UIAlignment::LowerLeft, "LowerLeft"},     {UIAlignment::LowerCenter, "LowerCenter"},
                {UIAlignment::LowerRight, "LowerRight"}};
    }
};

} // namespace Orvel

/*
 * Fixes the scroll axis to vertical and supplies a log tag; pooling, placement and frame work come
 * from the base class.
 */
#pragma once
// A pooled list scrolling top to bottom.

#include "ui/lists/ScrollingPooledListBase.h"

namespace KorvaEngine
{
class VerticalScrollingPooledList final : public ScrollingPooledListBase
{
    ORVEL_REFLECT(VerticalScrollingPooledList)
public:
    static constexpr const char* LOG_TAG = "[VerticalScrollingPooledList] ";

    Orvel::UIRect::Axis _pScrollAxis() const override { return Orvel::UIRect::Axis::Vertical; }
    const char* _pLogTag() const override { return LOG_TAG; }
};
} // namespace KorvaEngine

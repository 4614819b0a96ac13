/*
 * Ties the pooled list to the horizontal axis: it supplies the axis and the log tag, and the base
 * class does the pooling and layout.
 */
#pragma once
// A pooled list scrolling left to right.

#include "ui/lists/ScrollingPooledListBase.h"

namespace KorvaEngine
{
class HorizontalScrollingPooledList final : public ScrollingPooledListBase
{
    ORVEL_REFLECT(HorizontalScrollingPooledList)
public:
    static constexpr const char* LOG_TAG = "[HorizontalScrollingPooledList] ";

    Orvel::UIRect::Axis _pScrollAxis() const override { return Orvel::UIRect::Axis::Horizontal; }
    const char* _pLogTag() const override { return LOG_TAG; }
};
} // namespace KorvaEngine

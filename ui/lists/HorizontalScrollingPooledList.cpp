/*
 * Registers the horizontal list type, which adds no reflected fields.
 */
#include "ui/lists/HorizontalScrollingPooledList.h"

namespace KorvaEngine
{
ORVEL_REGISTER_TYPE(HorizontalScrollingPooledList, ScrollingPooledListBase) {}
} // namespace KorvaEngine

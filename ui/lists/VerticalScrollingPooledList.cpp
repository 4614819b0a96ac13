/*
 * Registers the vertical list type under its base, adding no fields of its own.
 */
#include "ui/lists/VerticalScrollingPooledList.h"

namespace KorvaEngine
{
ORVEL_REGISTER_TYPE(VerticalScrollingPooledList, ScrollingPooledListBase) {}
} // namespace KorvaEngine

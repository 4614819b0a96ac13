/*
 * Registers the type under LayoutGroup, with no fields listed here.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

namespace Orvel
{
ORVEL_REGISTER_PLAIN_TYPE(HorizontalLayoutGroup, LayoutGroup);
} // namespace Orvel

/*
 * Registers the vertical layout group as a plain type under LayoutGroup.
 */
#include "engine/ui/VerticalLayoutGroup.h"

namespace Orvel
{
ORVEL_REGISTER_PLAIN_TYPE(VerticalLayoutGroup, LayoutGroup);
} // namespace Orvel

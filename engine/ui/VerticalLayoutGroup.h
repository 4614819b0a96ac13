#pragma once
// A layout group that places its children top to bottom.

#include "engine/ui/LayoutGroup.h"

namespace Orvel
{

class VerticalLayoutGroup : public LayoutGroup
{
    ORVEL_REFLECT(VerticalLayoutGroup)
public:
    int LayoutAxis() const override { return 1; }
};

} // namespace Orvel

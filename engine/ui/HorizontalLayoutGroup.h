#pragma once
// A layout group that places its children left to right.

#include "engine/ui/LayoutGroup.h"

namespace Orvel
{

class HorizontalLayoutGroup : public LayoutGroup
{
    ORVEL_REFLECT(HorizontalLayoutGroup)
public:
    int LayoutAxis() const override { return 0; }
};

} // namespace Orvel

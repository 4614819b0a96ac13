#pragma once
// A list owner with a fixed number of rows, each labelled with a prefix and its number ("Row 42") in the
// first text under the element UI. For developer scenes and for trying a list's settings out.

#include "ui/lists/ScrollingPooledListBase.h"

#include <string>

namespace KorvaEngine
{
class NumberedListOwner final : public Orvel::Behaviour, public ScrollingPooledListBase::IOwner
{
    ORVEL_REFLECT(NumberedListOwner)
public:
    int _pElementCount() const override { return _count; }
    void InitialiseElementUI(Orvel::GameObject* elementUI, int elementIdx) override;
    void UninitialiseElementUI(Orvel::GameObject* elementUI, int elementIdx) override;

    /// Changes the row count and tells the list on the same object, if any.
    void SetCount(int count);

private:
    int _count = 0;
    std::string _labelPrefix = "Row ";
    Orvel::Ref<ScrollingPooledListBase> _list;
    // Reused for every label, so filling a row does not allocate once warm.
    std::string _labelScratch;
};
} // namespace KorvaEngine

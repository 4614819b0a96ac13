/*
 * Feeds a pooled list with numbered rows: it reports the row count and labels each element UI it
 * is handed, and SetCount has the list refresh itself.
 */
#include "ui/lists/NumberedListOwner.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

#include <charconv>

namespace KorvaEngine
{
ORVEL_REGISTER_TYPE(NumberedListOwner, Orvel::Behaviour)
{
    type.Field("_count", &NumberedListOwner::_count)
        .Field("_labelPrefix", &NumberedListOwner::_labelPrefix)
        .Field("_list", &NumberedListOwner::_list);
}

void NumberedListOwner::InitialiseElementUI(Orvel::GameObject* elementUI, int elementIdx)
{
    Orvel::Text* text = elementUI ? elementUI->GetComponentInChildren<Orvel::Text>() : nullptr;
    if (!text)
        return;
    char digits[16];
    // Sixteen characters hold any 32-bit int with its sign. No terminator is written, so end
    // bounds the append; index 41 gives 42.
    const auto end = std::to_chars(digits, digits + sizeof digits, elementIdx + 1).ptr;
    _labelScratch.assign(_labelPrefix);
    _labelScratch.append(digits, end);
    text->SetText(_labelScratch);
}

// Nothing to undo, as the next InitialiseElementUI overwrites the label.
void NumberedListOwner::UninitialiseElementUI(Orvel::GameObject*, int) {}

void NumberedListOwner::SetCount(int count)
{
    _count = count < 0 ? 0 : count;
    if (ScrollingPooledListBase* list = _list.Get())
        list->OnElementCountChanged();
}
} // namespace KorvaEngine

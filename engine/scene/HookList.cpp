/*
 * Stores each component's index inside the component, so Add and Remove need no search.
 */
#include "engine/scene/HookList.h"

#include "engine/core/Assert.h"

namespace Orvel
{

void HookList::Add(Component& component)
{
    int& slot = component._hookSlots.*_slot;
    if (slot >= 0)
        return;
    slot = static_cast<int>(_items.size());
    _items.push_back(&component);
}

void HookList::Remove(Component& component)
{
    int& slot = component._hookSlots.*_slot;
    if (slot < 0)
        return;
    const auto index = static_cast<std::size_t>(slot);
    ORVEL_ASSERT(index < _items.size() && _items[index] == &component,
                 "a hook slot that does not hold its component");
    // The entry is cleared rather than erased, so the indices of a running visit stay valid.
    _items[index] = nullptr;
    slot = -1;
    ++_gaps;
    if (_visiting == 0)
        CompactIfSparse();
}

void HookList::CompactIfSparse()
{
    // With 100 entries, 40 gaps are left alone and 50 trigger compaction; below 32 gaps nothing
    // moves.
    if (_gaps < 32 || _gaps * 2 < _items.size())
        return;
    std::size_t out = 0;
    for (Component* c : _items)
        if (c)
        {
            // Survivors slide down in order, and their stored indices follow.
            c->_hookSlots.*_slot = static_cast<int>(out);
            _items[out++] = c;
        }
    _items.resize(out);
    _gaps = 0;
}

} // namespace Orvel

#pragma once
// The components visited by one per-step hook (physics step, frame step, after-update, GUI pass), in
// the order they became active. Safe to change while it is visited: a component removed during a visit
// is not visited afterwards, one added is first visited by the next visit. Removal leaves a gap that is
// closed lazily, once gaps are half the list, so adding and removing stay constant time on average.

#include "engine/scene/Component.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Orvel
{

class HookList
{
public:
    /// A list for the components whose hook mask has bit; slot is where a component keeps its index.
    HookList(std::uint32_t bit, int ComponentHookSlots::*slot) : _bit(bit), _slot(slot) {}
    HookList(const HookList&) = delete;
    HookList& operator=(const HookList&) = delete;

    /// Whether components of this hook mask belong here.
    bool Wants(const Component& component) const { return (component._hooks & _bit) != 0; }
    /// Adds the component at the end (nothing when it is already in).
    void Add(Component& component);
    /// Takes the component out (nothing when it is not in).
    void Remove(Component& component);

    /// Calls visit(component) for every component present when the visit began and still present.
    template <typename F> void Visit(F&& visit)
    {
        const std::size_t n = _items.size();
        ++_visiting;
        for (std::size_t i = 0; i < n; ++i)
            if (Component* c = _items[i])
                visit(*c);
        if (--_visiting == 0)
            CompactIfSparse();
    }

    std::size_t Size() const { return _items.size() - _gaps; }

private:
    void CompactIfSparse();

    std::uint32_t _bit;
    int ComponentHookSlots::*_slot;
    std::vector<Component*> _items;
    std::size_t _gaps = 0;
    int _visiting = 0;
};

} // namespace Orvel

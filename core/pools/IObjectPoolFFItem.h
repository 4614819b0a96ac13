#pragma once
// What an element of an ObjectPoolFF carries: its own list node, made once by the element and holding
// the element, so the pool frees it without a search. An element can sit in one such pool at a time.

#include "core/pools/PoolList.h"

namespace KorvaEngine
{

template <typename T> class IObjectPoolFFItem
{
public:
    virtual ~IObjectPoolFFItem() = default;
    /// The element's own list node; its value is the element itself.
    virtual PoolListNode<T>& _pObjectPoolListNode() = 0;
};

} // namespace KorvaEngine

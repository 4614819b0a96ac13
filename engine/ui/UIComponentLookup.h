#pragma once
// Finds a component of one exact registered type on an object by comparing type records, which is much
// cheaper than the general search's dynamic casts; the UI's per-frame walks use it for their own final
// component types (UIRect, Canvas, CanvasGroup).

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace Orvel
{

/// The first component whose registered type is exactly T (not being destroyed), or null.
template <typename T> T* FindExactComponent(const GameObject& object)
{
    static const TypeInfo* const type = FindTypeInfo(typeid(T));
    for (const auto& c : object.Components())
        if (c->Type() == type)
        {
            T* found = static_cast<T*>(c.get());
            if (!found->IsBeingDestroyed())
                return found;
        }
    return nullptr;
}

} // namespace Orvel

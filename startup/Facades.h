#pragma once
// A registry of one facade instance per class T (the screen facade, the social-network facade), for
// facades that are not scene singletons. The registry does not own the instance: a facade that goes
// away registers none.

#include "engine/core/Log.h"
#include "startup/TypeNames.h"

template <typename T> class Facades
{
public:
    /// Stores the instance (none clears the slot); warns when it replaces another one.
    static void Register(T* instance)
    {
        if (instance && _instance)
            Orvel::LogWarning("Overwritten pre-existing singleton reference for " +
                              TypeNames::FullName(typeid(T)));
        _instance = instance;
    }
    /// The registered instance, or none.
    static T* Instance() { return _instance; }

private:
    static inline T* _instance = nullptr;
};

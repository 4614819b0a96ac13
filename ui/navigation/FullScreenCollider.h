#pragma once
// Marks a full-screen blocking surface inside a screen: while active it makes its screen block the
// screens behind it (see ScreenElementLinks).

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"

#include <climits>

namespace Orvel
{
class Collider;
}

class FullScreenCollider : public Orvel::Behaviour
{
    ORVEL_REFLECT(FullScreenCollider)
public:
    static constexpr const char* LOG_TAG = "[FullScreenCollider] ";

    /// Finds the collider on the same object (also while the object is inactive).
    void Initialise();
    /// Initialised, the collider exists and is enabled, and the object is active in the hierarchy.
    bool _pIsActive() const;
    int _pDepth() const { return _isInitialized ? 0 : INT_MIN; }

private:
    bool _isInitialized = false;
    Orvel::Ref<Orvel::Collider> _collider;
};

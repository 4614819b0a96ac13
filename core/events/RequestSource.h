#pragma once
// Who made a request: an identity (compared by address) and, where the requester can die, a way to tell
// that it is gone. Made from a scene object or component (gone once the scene destroys it), from a shared
// pointer (gone once the last owner lets go) or from any other plain pointer (never gone; the caller keeps
// the object alive for as long as its requests stand).

#include "engine/scene/Object.h"

#include <memory>
#include <type_traits>

namespace KorvaEngine
{

class RequestSource
{
public:
    RequestSource() = default;
    RequestSource(std::nullptr_t) {}

    template <typename T> RequestSource(const T* object) : _identity(IdentityOf(object))
    {
        if constexpr (std::is_base_of_v<Orvel::Object, T>)
        {
            if (object)
                _sceneObject = object->Id();
        }
    }

    template <typename T>
    RequestSource(const std::shared_ptr<T>& object) : _identity(IdentityOf(object.get())), _life(object)
    {
        _isTracked = object != nullptr;
    }

    /// No requester was given.
    bool IsNone() const { return _identity == nullptr; }
    /// The requester no longer exists (a none source is never gone).
    bool IsGone() const
    {
        if (_sceneObject != Orvel::ObjectId{})
            return Orvel::Object::Find(_sceneObject) == nullptr;
        return _isTracked && _life.expired();
    }
    /// Same requester (by identity).
    bool operator==(const RequestSource& other) const { return _identity == other._identity; }
    const void* Identity() const { return _identity; }

private:
    template <typename T> static const void* IdentityOf(const T* object)
    {
        if constexpr (std::is_polymorphic_v<T>)
            return dynamic_cast<const void*>(object);
        else
            return static_cast<const void*>(object);
    }

    const void* _identity = nullptr;
    std::weak_ptr<const void> _life;
    bool _isTracked = false;
    Orvel::ObjectId _sceneObject;
};

} // namespace KorvaEngine

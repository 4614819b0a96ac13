#pragma once
// Destroys (or gives back) an object of type T on behalf of whoever made it.

namespace KorvaEngine
{

template <typename T> class IObjectDestroyer
{
public:
    virtual ~IObjectDestroyer() = default;
    virtual void DestroyObject(T* inst) = 0;
};

} // namespace KorvaEngine

#pragma once
// Makes scene objects and disposes of them, for code that needs objects without caring whether they
// come from a pool or are plain copies of a template.

namespace Orvel
{
class GameObject;
}

namespace KorvaEngine
{

class IObjectInstantiator
{
public:
    virtual ~IObjectInstantiator() = default;

    /// A ready object, or none when none can be made.
    virtual Orvel::GameObject* CreateInstance() = 0;
    /// Gives an object made by CreateInstance back.
    virtual void DestroyInstance(Orvel::GameObject* inst) = 0;
    /// The instantiator may hand out again an object it handed out before, without it being destroyed.
    virtual bool _pCanReuseInstances() const = 0;
};

} // namespace KorvaEngine

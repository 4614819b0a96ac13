#pragma once
// What an instance handed out by an instance manager offers it: its own node of the manager's list of
// live instances, a slot for the destroyer that takes it back, and two notifications.
// ManagedInstance implements the bookkeeping and gives the instance DestroySelf().

#include "core/pools/PoolList.h"
#include "core/spawning/IObjectDestroyer.h"

#include <optional>

namespace KorvaEngine
{

template <typename InstanceT> class IManagedInstance
{
public:
    virtual ~IManagedInstance() = default;
    /// The instance's own node (its value is the instance).
    virtual PoolListNode<InstanceT*>& _pInstanceListNode() = 0;
    /// Set by the manager when it hands the instance out; cleared when it takes it back.
    virtual void _pInstanceDestroyer(IObjectDestroyer<InstanceT>* destroyer) = 0;
    virtual void OnInstanceCreated() = 0;
    virtual void OnDestroyInstance() = 0;
};

/// The usual implementation, for `class Bullet : public Orvel::Behaviour, public ManagedInstance<Bullet>`.
template <typename InstanceT> class ManagedInstance : public IManagedInstance<InstanceT>
{
public:
    PoolListNode<InstanceT*>& _pInstanceListNode() override
    {
        // Made on first use, once the instance is fully constructed (its value is the whole instance).
        if (!_node)
            _node.emplace(static_cast<InstanceT*>(this));
        return *_node;
    }
    void _pInstanceDestroyer(IObjectDestroyer<InstanceT>* destroyer) override { _destroyer = destroyer; }
    IObjectDestroyer<InstanceT>* _pInstanceDestroyer() const { return _destroyer; }
    void OnInstanceCreated() override {}
    void OnDestroyInstance() override {}

    /// Hands the instance back to its manager; false when it is not handed out.
    bool DestroySelf()
    {
        if (!_destroyer)
            return false;
        _destroyer->DestroyObject(static_cast<InstanceT*>(this));
        return true;
    }

private:
    std::optional<PoolListNode<InstanceT*>> _node;
    IObjectDestroyer<InstanceT>* _destroyer = nullptr;
};

} // namespace KorvaEngine

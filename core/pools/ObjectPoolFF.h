#pragma once
// An ObjectPool for elements that carry their own list node (IObjectPoolFFItem): freeing costs no
// search, and freeing an element that is not active in this pool is refused with an error. T is a
// pointer to the element type. The pool links and unlinks the elements' nodes but never owns them.

#include "core/pools/IObjectPoolFFItem.h"
#include "core/pools/ObjectPool.h"

#include "engine/core/Log.h"

#include <concepts>
#include <string>

namespace KorvaEngine
{

template <typename T>
concept PoolFFElement = std::is_pointer_v<T> && requires(T obj)
{
    {
        obj->_pObjectPoolListNode()
        } -> std::same_as<PoolListNode<T>&>;
};

template <PoolFFElement T> class ObjectPoolFF : public ObjectPool<T>
{
    using Base = ObjectPool<T>;

public:
    using typename Base::DInternalAlloc;
    using typename Base::DInternalFree;
    using typename Base::Node;

    static constexpr const char* LOG_TAG = "[ObjectPoolFF] ";

    /// Makes size elements with internalAllocFn; an element that is none or already in a pool is refused
    /// with an error and the pool stops growing there.
    ObjectPoolFF(int size, DInternalAlloc internalAllocFn, DInternalFree internalFreeFn)
        : Base(std::move(internalAllocFn), std::move(internalFreeFn), typename Base::DeferSizing{})
    {
        Base::Size(size);
    }
    ~ObjectPoolFF() override
    {
        // The nodes belong to the elements: unlink them so the base has nothing left to drop.
        Unlink(Base::FreeListRef());
        Unlink(Base::ActiveListRef());
    }

protected:
    Node* InitListNode(const T& obj) override
    {
        if (!obj)
        {
            Orvel::LogError(std::string(LOG_TAG) + "The make-function gave no element");
            return nullptr;
        }
        Node& node = obj->_pObjectPoolListNode();
        if (node.List() || node.Value() != obj)
        {
            Orvel::LogError(std::string(LOG_TAG) + "The element is already in a pool or its node holds "
                                                   "another element");
            return nullptr;
        }
        return &node;
    }

    Node* GetActiveListNode(const T& obj) override
    {
        Node& node = obj->_pObjectPoolListNode();
        return Base::ActiveListRef().Contains(&node) ? &node : nullptr;
    }

    void DropListNode(Node*) override {}

    void ReportNotActive() const override
    {
        Orvel::LogError(std::string(LOG_TAG) + "Free refused: the element is not active in this pool");
    }

private:
    static void Unlink(typename Base::List& list)
    {
        while (Node* node = list.First())
            list.Remove(node);
    }
};

} // namespace KorvaEngine

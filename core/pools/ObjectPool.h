#pragma once
// A pool over any element type: every element it holds is either free or active, each in its own linked
// list, and allocating or freeing moves a node between the lists without allocating. Elements are made by
// the owner's make-function when the size grows and handed to its release-function when the size shrinks;
// the pool never grows on its own. The pool owns the list nodes, not the elements. Main thread only.
//
// The size never drops below the active count: elements still handed out are never released under their
// holders (such a shrink is refused with a warning).

#include "core/pools/PoolList.h"

#include "engine/core/Log.h"

#include <functional>
#include <string>
#include <utility>

namespace KorvaEngine
{

template <typename T> class ObjectPool
{
public:
    using DInternalAlloc = std::function<T()>;
    using DInternalFree = std::function<void(T)>;
    using DWantFreePred = std::function<bool(const T&)>;
    using Node = PoolListNode<T>;
    using List = PoolList<T>;

    static constexpr const char* LOG_TAG = "[ObjectPool] ";

    /// The active elements from the oldest to the newest. The walk reads the next node before it yields
    /// an element, so the element just yielded may be freed during the walk.
    class ActiveRange
    {
    public:
        class Iterator
        {
        public:
            using iterator_category = std::input_iterator_tag;
            using value_type = T;
            using difference_type = std::ptrdiff_t;
            using pointer = const T*;
            using reference = const T&;

            Iterator() = default;
            explicit Iterator(const Node* node) : _node(node), _next(node ? node->Next() : nullptr) {}
            const T& operator*() const { return _node->Value(); }
            Iterator& operator++()
            {
                _node = _next;
                _next = _node ? _node->Next() : nullptr;
                return *this;
            }
            bool operator==(const Iterator& other) const { return _node == other._node; }

        private:
            const Node* _node = nullptr;
            const Node* _next = nullptr;
        };

        explicit ActiveRange(const List& list) : _list(list) {}
        Iterator begin() const { return Iterator(_list.First()); }
        Iterator end() const { return Iterator(); }

    private:
        const List& _list;
    };

    /// Makes size elements with internalAllocFn (a missing one makes none elements; a missing
    /// internalFreeFn releases nothing).
    ObjectPool(int size, DInternalAlloc internalAllocFn, DInternalFree internalFreeFn)
        : ObjectPool(std::move(internalAllocFn), std::move(internalFreeFn))
    {
        Size(size);
    }
    virtual ~ObjectPool()
    {
        DropAll(_freeList);
        DropAll(_activeList);
    }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // Allocation

    /// The element that became free longest ago, now active; none (T{}) when no element is free.
    T Allocate()
    {
        Node* node = _freeList.MoveFirstToBack(_activeList);
        if (!node)
            return T{};
        ++_activeCount;
        return node->Value();
    }

    /// Makes an active element free again. False for none (silently) and for an element that is not
    /// active in this pool (with a warning; an error in ObjectPoolFF); nothing changes then.
    bool Free(const T& obj)
    {
        if (obj == T{})
            return false;
        Node* node = GetActiveListNode(obj);
        if (!node)
        {
            ReportNotActive();
            return false;
        }
        MoveToFree(node);
        return true;
    }

    /// Frees the oldest active element, count times or until none is active; returns how many.
    int FreeOldest(int count = 1)
    {
        int freed = 0;
        while (freed < count && _activeList.First())
        {
            MoveToFree(_activeList.First());
            ++freed;
        }
        return freed;
    }

    /// Frees every active element the predicate approves, oldest first; returns how many.
    int FreeSome(const DWantFreePred& wantFreePred)
    {
        if (!wantFreePred)
            return 0;
        int freed = 0;
        for (Node* node = _activeList.First(); node;)
        {
            Node* next = node->Next();
            if (wantFreePred(node->Value()))
            {
                MoveToFree(node);
                ++freed;
            }
            node = next;
        }
        return freed;
    }

    /// Frees every active element; they become free oldest first. Returns how many.
    int FreeAll() { return FreeOldest(ActiveCount()); }

    // Size

    int Size() const { return _size - _freeList.LostCount() - _activeList.LostCount(); }
    /// Grows by making elements, or shrinks by releasing free elements, the most recently freed first.
    /// False with a warning, size unchanged, when newSize is below the active count (or negative); false
    /// with an error when a new element cannot be pooled (the elements made so far stay).
    bool Size(int newSize)
    {
        if (newSize < ActiveCount())
        {
            Orvel::LogWarning(std::string(LOG_TAG) + "Can not shrink to " + std::to_string(newSize) +
                              " below the active count " + std::to_string(ActiveCount()) + "; size stays " +
                              std::to_string(Size()));
            return false;
        }
        while (Size() < newSize)
        {
            T obj = _internalAlloc();
            Node* node = InitListNode(obj);
            if (!node)
                return false; // InitListNode said why; the refused element stays its maker's

            _freeList.PushBack(node);
            ++_size;
        }
        while (Size() > newSize && _freeList.Last())
        {
            Node* node = _freeList.Last();
            T obj = node->Value();
            _freeList.Remove(node);
            --_size;
            DropListNode(node);
            _internalFree(std::move(obj));
        }
        return true;
    }

    int FreeCount() const { return Size() - ActiveCount(); }
    int ActiveCount() const { return _activeCount - _activeList.LostCount(); }
    const List& ActiveList() const { return _activeList; }
    ActiveRange ActiveObjects() const { return ActiveRange(_activeList); }

protected:
    struct DeferSizing
    {
    };

    /// For derived pools, which set the size themselves once their hooks are in place.
    ObjectPool(DInternalAlloc internalAllocFn, DInternalFree internalFreeFn, DeferSizing = {})
        : _internalAlloc(std::move(internalAllocFn)), _internalFree(std::move(internalFreeFn))
    {
        if (!_internalAlloc)
            _internalAlloc = [] { return T{}; };
        if (!_internalFree)
            _internalFree = [](T) {};
    }

    /// The list node that will hold a new element (here a new node the pool owns); null refuses it.
    virtual Node* InitListNode(const T& obj) { return new Node(obj); }
    /// The node of an element that is active, or null (here a search of the active list from the front).
    virtual Node* GetActiveListNode(const T& obj)
    {
        for (Node* node = _activeList.First(); node; node = node->Next())
        {
            if (node->Value() == obj)
                return node;
        }
        return nullptr;
    }
    /// Disposes of a node made by InitListNode once it is out of both lists.
    virtual void DropListNode(Node* node) { delete node; }
    /// Reports a Free of an element that is not active here.
    virtual void ReportNotActive() const
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "Free: the element is not active in this pool");
    }

    List& FreeListRef() { return _freeList; }
    List& ActiveListRef() { return _activeList; }

private:
    void MoveToFree(Node* node)
    {
        _activeList.MoveToBack(node, _freeList);
        --_activeCount;
    }

    void DropAll(List& list)
    {
        while (Node* node = list.First())
        {
            list.Remove(node);
            DropListNode(node);
        }
    }

    List _freeList;
    List _activeList;
    DInternalAlloc _internalAlloc;
    DInternalFree _internalFree;
    // Kept here rather than counted by the lists, which keeps a move between the lists cheap. Elements
    // that were destroyed while pooled (ObjectPoolFF) are taken off through the lists' lost counts.
    int _size = 0;
    int _activeCount = 0;
};

} // namespace KorvaEngine

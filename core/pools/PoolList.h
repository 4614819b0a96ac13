#pragma once
// The intrusive doubly linked list the object pools keep their free and active elements in. A node holds
// one element and knows the list it is in, so moving it between lists allocates nothing and "is this
// element in that list" is one comparison. Whoever made a node owns it; a node that dies while linked
// takes itself out of its list.

#include <cstddef>
#include <iterator>

namespace KorvaEngine
{

template <typename T> class PoolList;

template <typename T> class PoolListNode
{
public:
    PoolListNode() = default;
    explicit PoolListNode(T value) : _value(std::move(value)) {}
    PoolListNode(const PoolListNode&) = delete;
    PoolListNode& operator=(const PoolListNode&) = delete;
    ~PoolListNode()
    {
        if (_list)
            _list->Lose(this);
    }

    const T& Value() const { return _value; }
    PoolListNode* Next() const { return _next; }
    PoolListNode* Previous() const { return _prev; }
    /// The list the node is in, or null.
    const PoolList<T>* List() const { return _list; }

private:
    friend class PoolList<T>;

    T _value{};
    PoolListNode* _prev = nullptr;
    PoolListNode* _next = nullptr;
    PoolList<T>* _list = nullptr;
};

template <typename T> class PoolList
{
public:
    using Node = PoolListNode<T>;

    /// Walks the elements from the front.
    class Iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        Iterator() = default;
        explicit Iterator(const Node* node) : _node(node) {}
        const T& operator*() const { return _node->Value(); }
        const T* operator->() const { return &_node->Value(); }
        Iterator& operator++()
        {
            _node = _node->Next();
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return _node == other._node; }

    private:
        const Node* _node = nullptr;
    };

    PoolList() = default;
    PoolList(const PoolList&) = delete;
    PoolList& operator=(const PoolList&) = delete;
    ~PoolList()
    {
        while (_first)
            Remove(_first);
    }

    Node* First() const { return _first; }
    Node* Last() const { return _last; }
    /// Counts the nodes (a walk: the pools keep their own counts so that moves stay cheap).
    int Count() const
    {
        int n = 0;
        for (const Node* node = _first; node; node = node->_next)
            ++n;
        return n;
    }
    bool IsEmpty() const { return _first == nullptr; }
    /// How many nodes left the list by being destroyed while in it (owners adjust their counts by it).
    int LostCount() const { return _lost; }
    bool Contains(const Node* node) const { return node && node->_list == this; }

    /// Appends a node that is in no list; false when it already is in one.
    bool PushBack(Node* node)
    {
        if (!node || node->_list)
            return false;
        node->_list = this;
        node->_prev = _last;
        node->_next = nullptr;
        if (_last)
            _last->_next = node;
        else
            _first = node;
        _last = node;
        return true;
    }

    /// Unlinks a node of this list; false when it is not in this list.
    bool Remove(Node* node)
    {
        if (!Contains(node))
            return false;
        if (node->_prev)
            node->_prev->_next = node->_next;
        else
            _first = node->_next;
        if (node->_next)
            node->_next->_prev = node->_prev;
        else
            _last = node->_prev;
        node->_prev = node->_next = nullptr;
        node->_list = nullptr;
        return true;
    }

    /// Moves a node of this list to the end of another list (no checks: the node must be in this list).
    void MoveToBack(Node* node, PoolList& to)
    {
        Node* prev = node->_prev;
        Node* next = node->_next;
        (prev ? prev->_next : _first) = next;
        (next ? next->_prev : _last) = prev;
        to.Link(node);
    }

    /// Moves the first node to the end of another list and returns it; null when this list is empty.
    Node* MoveFirstToBack(PoolList& to)
    {
        Node* node = _first;
        if (!node)
            return nullptr;
        Node* next = node->_next;
        _first = next;
        (next ? next->_prev : _last) = nullptr;
        to.Link(node);
        return node;
    }

    Iterator begin() const { return Iterator(_first); }
    Iterator end() const { return Iterator(); }

private:
    friend class PoolListNode<T>;

    void Lose(Node* node)
    {
        if (Remove(node))
            ++_lost;
    }

    void Link(Node* node)
    {
        Node* last = _last;
        node->_prev = last;
        node->_next = nullptr;
        node->_list = this;
        (last ? last->_next : _first) = node;
        _last = node;
    }

    Node* _first = nullptr;
    Node* _last = nullptr;
    int _lost = 0;
};

} // namespace KorvaEngine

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
            _list->Remove(this);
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
    int Count() const { return _count; }
    bool IsEmpty() const { return _count == 0; }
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
        ++_count;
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
        --_count;
        return true;
    }

    Iterator begin() const { return Iterator(_first); }
    Iterator end() const { return Iterator(); }

private:
    Node* _first = nullptr;
    Node* _last = nullptr;
    int _count = 0;
};

} // namespace KorvaEngine

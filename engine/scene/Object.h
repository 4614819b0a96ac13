#pragma once
// The base of everything the scene owns (game objects and components). Each live object has an id of a
// slot index and a generation; handles (`Ref<T>`) hold the id, so a reference to a destroyed object reads
// as none instead of dangling.

#include <cstdint>
#include <string>
#include <vector>

namespace Orvel
{

/// Index plus generation; the zero id is "none".
struct ObjectId
{
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

class Object
{
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return _id; }
    /// The object's name (for a component, its game object's name).
    virtual const std::string& Name() const;

    /// The live object with this id, or null once it is destroyed. Inline: every `Ref` read comes here.
    static Object* Find(ObjectId id)
    {
        if (id.index == 0 || id.index >= s_slots.size())
            return nullptr;
        const Slot& slot = s_slots[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }

private:
    struct Slot
    {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    // Constant-initialised, so they outlive every object built or destroyed by other statics. Slot 0 is
    // reserved by the first object, so that the zero id always reads as none.
    static constinit inline std::vector<Slot> s_slots;
    static constinit inline std::vector<std::uint32_t> s_freeSlots;

    ObjectId _id;
};

/// A handle to a scene object that reads as none once the object is destroyed.
template <typename T> class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _id(object ? object->Id() : ObjectId{}) {}

    /// The object, or null when it was never set or has been destroyed.
    T* Get() const { return static_cast<T*>(Object::Find(_id)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    ObjectId Id() const { return _id; }
    void Reset() { _id = {}; }

private:
    ObjectId _id;
};

} // namespace Orvel

#include "engine/scene/Object.h"

namespace Orvel
{
namespace
{
struct Slot
{
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

// Slot 0 is never used so that the zero id always reads as none.
struct Registry
{
    std::vector<Slot> slots{Slot{}};
    std::vector<std::uint32_t> free;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

const std::string kNoName;
} // namespace

Object::Object()
{
    auto& registry = TheRegistry();
    std::uint32_t index;
    if (!registry.free.empty())
    {
        index = registry.free.back();
        registry.free.pop_back();
    }
    else
    {
        index = static_cast<std::uint32_t>(registry.slots.size());
        registry.slots.push_back(Slot{});
    }
    registry.slots[index].object = this;
    _id = ObjectId{index, registry.slots[index].generation};
}

Object::~Object()
{
    auto& registry = TheRegistry();
    auto& slot = registry.slots[_id.index];
    slot.object = nullptr;
    ++slot.generation;
    if (slot.generation == 0)
        slot.generation = 1;
    registry.free.push_back(_id.index);
}

const std::string& Object::Name() const
{
    return kNoName;
}

Object* Object::Find(ObjectId id)
{
    if (id.index == 0)
        return nullptr;
    auto& registry = TheRegistry();
    if (id.index >= registry.slots.size())
        return nullptr;
    const auto& slot = registry.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

} // namespace Orvel

/*
 * Gives each Object a slot in a shared table: construction reuses a freed slot or appends one, and
 * destruction raises the slot's generation so that ids handed out earlier stop matching.
 */
#include "engine/scene/Object.h"

namespace Orvel
{
namespace
{
const std::string kNoName;
} // namespace

Object::Object()
{
    std::uint32_t index;
    if (!s_freeSlots.empty())
    {
        index = s_freeSlots.back();
        s_freeSlots.pop_back();
    }
    else
    {
        if (s_slots.empty())
            s_slots.push_back(Slot{});
        index = static_cast<std::uint32_t>(s_slots.size());
        s_slots.push_back(Slot{});
    }
    s_slots[index].object = this;
    _id = ObjectId{index, s_slots[index].generation};
}

Object::~Object()
{
    auto& slot = s_slots[_id.index];
    slot.object = nullptr;
    ++slot.generation;
    // Zero is skipped on wrap-around, since it marks the none id.
    if (slot.generation == 0)
        slot.generation = 1;
    s_freeSlots.push_back(_id.index);
}

const std::string& Object::Name() const
{
    return kNoName;
}

} // namespace Orvel

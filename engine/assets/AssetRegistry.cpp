/*
 * Keeps the records of loaded assets in one process-wide list, each paired with a number that the
 * registering code uses to change or remove it later. The public calls on the list take the same
 * mutex for their whole duration and find entries by a linear search. New entries go to the end
 * and removal keeps the rest in order, which is what gives Loaded its registration order.
 */
#include "engine/assets/AssetRegistry.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace Orvel
{
namespace
{
struct AssetRegistryState
{
    std::mutex mutex;
    std::vector<std::pair<AssetRegistry::Id, AssetRecord>> records;
    // Starts at 1 so that 0 can mean "not registered". It is never set back, not even by Clear, so
    // an old id cannot hit a newer entry.
    AssetRegistry::Id nextId = 1;
};

// Never destroyed: owners that are themselves statics unregister during the program's exit, and the
// order of static destructors across files is not defined.
AssetRegistryState& Registry()
{
    static AssetRegistryState* state = new AssetRegistryState;
    return *state;
}

// The entry of an id (the state's mutex held), or the end.
auto FindEntry(AssetRegistryState& state, AssetRegistry::Id id)
{
    return std::find_if(state.records.begin(), state.records.end(),
                        [id](const auto& entry) { return entry.first == id; });
}
} // namespace

AssetRecord AssetRecord::Texture(std::string name, std::string textureClass, int width, int height,
                                 std::string format, int bytesPerTexel)
{
    AssetRecord record;
    record.kind = AssetKind::Texture;
    record.name = std::move(name);
    record.textureClass = std::move(textureClass);
    record.width = width;
    record.height = height;
    record.format = std::move(format);
    // Widening before the first multiplication matters: 32768 x 32768 x 4 is 4294967296, too large
    // for a 32-bit int.
    record.memSize = static_cast<std::int64_t>(width) * height * bytesPerTexel;
    return record;
}

AssetRegistry::Id AssetRegistry::Register(AssetRecord record)
{
    AssetRegistryState& state = Registry();
    std::lock_guard lock(state.mutex);
    const Id id = state.nextId++;
    state.records.emplace_back(id, std::move(record));
    return id;
}

bool AssetRegistry::Unregister(Id id)
{
    AssetRegistryState& state = Registry();
    std::lock_guard lock(state.mutex);
    const auto it = FindEntry(state, id);
    if (it == state.records.end())
        return false;
    state.records.erase(it);
    return true;
}

bool AssetRegistry::Update(Id id, AssetRecord record)
{
    AssetRegistryState& state = Registry();
    std::lock_guard lock(state.mutex);
    const auto it = FindEntry(state, id);
    if (it == state.records.end())
        return false;
    // Replaced in place, so the asset keeps its id and its position in the order.
    it->second = std::move(record);
    return true;
}

std::vector<AssetRecord> AssetRegistry::Loaded(AssetKind kind)
{
    AssetRegistryState& state = Registry();
    std::lock_guard lock(state.mutex);
    // Records are copied out, so the caller can read them after the lock is released.
    std::vector<AssetRecord> out;
    for (const auto& [id, record] : state.records)
    {
        if (record.kind == kind)
            out.push_back(record);
    }
    return out;
}

std::size_t AssetRegistry::Count()
{
    AssetRegistryState& state = Registry();
    std::lock_guard lock(state.mutex);
    return state.records.size();
}

void AssetRegistry::Clear()
{
    AssetRegistryState& state = Registry();
    std::lock_guard lock(state.mutex);
    state.records.clear();
}

} // namespace Orvel

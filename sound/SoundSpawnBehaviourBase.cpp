/*
 * Holds the one table of behaviours by name, created on first use, which Register fills and Find
 * reads.
 */
#include "sound/SoundSpawnBehaviourBase.h"

namespace KorvaEngine
{
SoundSpawnBehaviourBase::Registry& SoundSpawnBehaviourBase::_allBehaviours()
{
    static Registry registry;
    return registry;
}

void SoundSpawnBehaviourBase::Register()
{
    Register(std::make_shared<SoundSpawnBehaviourBase>());
}

void SoundSpawnBehaviourBase::Register(std::shared_ptr<SoundSpawnBehaviourBase> behaviour)
{
    if (!behaviour)
        return;
    const std::string name(behaviour->_pBehaviourName());
    _allBehaviours()[name] = std::move(behaviour);
}

// The result points at the table's own entry, so registering the name again changes what it refers
// to; copy the shared_ptr to keep a behaviour.
const std::shared_ptr<SoundSpawnBehaviourBase>* SoundSpawnBehaviourBase::Find(std::string_view name)
{
    const Registry& registry = _allBehaviours();
    const auto it = registry.find(name);
    return it == registry.end() ? nullptr : &it->second;
}
} // namespace KorvaEngine

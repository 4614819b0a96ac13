/*
 * Passes creation and destruction straight to the scene and keeps no list of what it made, so
 * DestroyInstance does not check that an object came from here.
 */
#include "core/pools/BasicPrefabInstantiator.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

#include <string>

namespace KorvaEngine
{

ORVEL_REGISTER_TYPE(BasicPrefabInstantiator, Orvel::Behaviour)
{
    type.Field("_prefab", &BasicPrefabInstantiator::_prefab);
}

Orvel::GameObject* BasicPrefabInstantiator::CreateInstance()
{
    if (!_prefab)
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "No prefab set on " + Name());
        return nullptr;
    }
    return scene().Instantiate(_prefab);
}

void BasicPrefabInstantiator::DestroyInstance(Orvel::GameObject* inst)
{
    if (inst)
        scene().Destroy(inst);
}

} // namespace KorvaEngine

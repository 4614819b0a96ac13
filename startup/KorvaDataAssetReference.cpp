/*
 * Moves the assigned assets out of the scene's holder by swapping its list with an empty one, so a
 * second call on the same instance returns nothing.
 */
#include "startup/KorvaDataAssetReference.h"

ORVEL_REGISTER_TYPE(KorvaDataAssetReference, Orvel::Behaviour)
{
    ReflectSingletonFields(type);
    type.Field("_dataAssets", &KorvaDataAssetReference::_dataAssets);
}

std::vector<std::shared_ptr<DataAsset>> KorvaDataAssetReference::GetAllDataAssets()
{
    KorvaDataAssetReference* instance = FindInstance();
    if (!instance)
        return {};
    std::vector<std::shared_ptr<DataAsset>> assets;
    assets.swap(instance->_dataAssets);
    return assets;
}

void KorvaDataAssetReference::OnDestroyed()
{
    _dataAssetsArray.reset();
    KorvaMonoSingleton::OnDestroyed();
}

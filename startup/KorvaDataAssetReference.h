#pragma once
// Holds data assets assigned in the scene editor so that code can find them by type (the scriptable
// singletons look here when their asset is not in the resources folder). The assigned list is handed
// over once and then cached for look-ups.

#include "startup/DataAsset.h"
#include "startup/KorvaMonoSingleton.h"

#include <memory>
#include <optional>
#include <vector>

class KorvaDataAssetReference : public KorvaMonoSingleton<KorvaDataAssetReference>
{
    ORVEL_REFLECT(KorvaDataAssetReference)

public:
    /// The first assigned data asset that is a T, or none.
    template <typename T> static std::shared_ptr<T> GetDataAsset()
    {
        if (!_dataAssetsArray)
        {
            // Before the holder exists (its scene still loading) there is nothing to cache yet.
            if (!FindInstance())
                return nullptr;
            _dataAssetsArray = GetAllDataAssets();
        }
        for (const auto& asset : *_dataAssetsArray)
        {
            if (auto typed = std::dynamic_pointer_cast<T>(asset))
                return typed;
        }
        return nullptr;
    }
    /// The assigned data assets, handed over once: the instance's list is emptied. The instance is looked
    /// up, never made (an empty holder made early would later push the real one out as a duplicate);
    /// empty when there is none yet or nothing was assigned.
    static std::vector<std::shared_ptr<DataAsset>> GetAllDataAssets();

    /// Forgets the look-up cache, for a new engine run.
    static void ClearCache() { _dataAssetsArray.reset(); }

    // Hooks, called by the engine only.
    /// Also forgets the look-up cache.
    void OnDestroyed() override;

private:
    // Scene editor.
    std::vector<std::shared_ptr<DataAsset>> _dataAssets;

    static inline std::optional<std::vector<std::shared_ptr<DataAsset>>> _dataAssetsArray;
};

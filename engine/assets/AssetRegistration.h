#pragma once
// The registration of one loaded asset in the AssetRegistry, owned by the asset: made with its record
// when the asset comes to exist, removed when the owner is destroyed. Copying an owner registers a copy
// of the record (a copied material is one more material in memory); moving hands the entry over.
// Not for the audio mixing thread: registering and removing take the registry's lock.

#include "engine/assets/AssetRegistry.h"

namespace Orvel
{

class AssetRegistration
{
public:
    AssetRegistration() = default;
    explicit AssetRegistration(AssetRecord record);
    ~AssetRegistration();
    AssetRegistration(const AssetRegistration& other);
    AssetRegistration& operator=(const AssetRegistration& other);
    AssetRegistration(AssetRegistration&& other) noexcept;
    AssetRegistration& operator=(AssetRegistration&& other) noexcept;

    /// Replaces the record (and registers it when nothing is registered yet).
    void Update(AssetRecord record);
    /// Removes the entry; the handle then holds nothing.
    void Reset();

    bool IsRegistered() const { return _id != 0; }
    AssetRegistry::Id Id() const { return _id; }
    const AssetRecord& Record() const { return _record; }

private:
    AssetRecord _record;
    AssetRegistry::Id _id = 0;
};

} // namespace Orvel

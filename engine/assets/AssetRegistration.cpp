/*
 * Ties one registry entry to the lifetime of its owner by keeping the entry's id, where 0 means
 * nothing is registered, beside a local copy of the record.
 */
#include "engine/assets/AssetRegistration.h"

#include <utility>

namespace Orvel
{

AssetRegistration::AssetRegistration(AssetRecord record) : _record(std::move(record))
{
    _id = AssetRegistry::Register(_record);
}

AssetRegistration::~AssetRegistration()
{
    Reset();
}

AssetRegistration::AssetRegistration(const AssetRegistration& other) : _record(other._record)
{
    // The copy gets an id of its own; copying an empty handle registers nothing.
    if (other._id != 0)
        _id = AssetRegistry::Register(_record);
}

AssetRegistration& AssetRegistration::operator=(const AssetRegistration& other)
{
    if (this == &other)
        return *this;
    if (other._id == 0)
    {
        Reset();
        _record = other._record;
    }
    else
        Update(other._record);
    return *this;
}

AssetRegistration::AssetRegistration(AssetRegistration&& other) noexcept
    : _record(std::move(other._record)), _id(std::exchange(other._id, 0))
{
}

AssetRegistration& AssetRegistration::operator=(AssetRegistration&& other) noexcept
{
    if (this == &other)
        return *this;
    // Must come before _id is overwritten, or the old entry could no longer be removed.
    Reset();
    _record = std::move(other._record);
    _id = std::exchange(other._id, 0);
    return *this;
}

void AssetRegistration::Update(AssetRecord record)
{
    _record = std::move(record);
    // An id the registry no longer knows, as after AssetRegistry::Clear, leads to a fresh
    // registration.
    if (_id == 0 || !AssetRegistry::Update(_id, _record))
        _id = AssetRegistry::Register(_record);
}

void AssetRegistration::Reset()
{
    if (_id != 0)
        AssetRegistry::Unregister(std::exchange(_id, 0));
}

} // namespace Orvel

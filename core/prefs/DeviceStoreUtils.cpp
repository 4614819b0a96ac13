/*
 * Forwards typed preference reads and writes to one DeviceStoreSaveDataBackend shared by the
 * static calls here. Bools, 64-bit integers and doubles go straight to the back-end's own calls,
 * while date-times pass through SaveDataBackendExtensions, which turns them into text and uses the
 * back-end's string calls. Nothing here calls Save, so a write does not by itself ask for a flush
 * to disk.
 */
#include "core/prefs/DeviceStoreUtils.h"

#include "core/prefs/DeviceStoreSaveDataBackend.h"
#include "core/prefs/SaveDataBackendExtensions.h"

namespace KorvaEngine
{
namespace
{
// The helpers are the preference store's save back-end under static names.
DeviceStoreSaveDataBackend& Store()
{
    // Built on the first call, so a caller that runs during the static initialisation of another
    // source file still gets a constructed store.
    static DeviceStoreSaveDataBackend store;
    return store;
}
} // namespace

bool DeviceStoreUtils::GetBool(const std::string& saveKey, bool defaultValue)
{
    return Store().GetBool(saveKey, defaultValue);
}

void DeviceStoreUtils::SetBool(const std::string& saveKey, bool value)
{
    Store().SetBool(saveKey, value);
}

std::int64_t DeviceStoreUtils::GetLong(const std::string& saveKey, std::int64_t defaultValue)
{
    return Store().GetLong(saveKey, defaultValue);
}

void DeviceStoreUtils::SetLong(const std::string& saveKey, std::int64_t value)
{
    Store().SetLong(saveKey, value);
}

double DeviceStoreUtils::GetDouble(const std::string& saveKey, double defaultValue)
{
    return Store().GetDouble(saveKey, defaultValue);
}

void DeviceStoreUtils::SetDouble(const std::string& saveKey, double value)
{
    Store().SetDouble(saveKey, value);
}

DateTime DeviceStoreUtils::GetDateTime(const std::string& key, DateTime defaultValue)
{
    return SaveDataBackendExtensions::GetDateTime(Store(), key, defaultValue);
}

bool DeviceStoreUtils::SetDateTime(const std::string& key, DateTime value)
{
    return SaveDataBackendExtensions::SetDateTime(Store(), key, value);
}

bool DeviceStoreUtils::SetDate(const std::string& key, DateTime value)
{
    return SaveDataBackendExtensions::SetDate(Store(), key, value);
}

} // namespace KorvaEngine

#pragma once
// Date-time values on any save store, kept as ISO 8601 text in UTC through its text calls (the same
// form as DeviceStoreUtils writes).

#include "core/prefs/ISaveDataBackend.h"
#include "core/prefs/StoreText.h"

#include <string>

namespace KorvaEngine
{

class SaveDataBackendExtensions
{
public:
    static constexpr const char* LOG_TAG = "[SaveDataBackendExtensions] ";

    /// The default when the key is missing, empty or holds no date-time.
    static DateTime GetDateTime(const ISaveDataBackend& backend, const std::string& key,
                                DateTime defaultValue);
    /// False (one warning, nothing written) for a year outside 0000-9999.
    static bool SetDateTime(ISaveDataBackend& backend, const std::string& key, DateTime value);
    /// Stores the date alone (it reads back as its midnight); false like SetDateTime.
    static bool SetDate(ISaveDataBackend& backend, const std::string& key, DateTime value);
};

} // namespace KorvaEngine

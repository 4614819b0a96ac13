#pragma once
// Typed reads and writes of the game's preference store for values it does not hold natively: bools as
// the ints 1 and 0, 64-bit integers and doubles as decimal text (doubles in the shortest form that reads
// back to the same value, never in a locale's form), date-times as ISO 8601 text in UTC (see StoreText).
// A key that is missing or whose text does not parse reads as the default. Main thread only.

#include "core/prefs/StoreText.h"

#include <cstdint>
#include <string>

namespace KorvaEngine
{

class DeviceStoreUtils
{
public:
    /// Any int but 0 reads as true.
    static bool GetBool(const std::string& saveKey, bool defaultValue);
    static void SetBool(const std::string& saveKey, bool value);
    static std::int64_t GetLong(const std::string& saveKey, std::int64_t defaultValue);
    static void SetLong(const std::string& saveKey, std::int64_t value);
    static double GetDouble(const std::string& saveKey, double defaultValue);
    static void SetDouble(const std::string& saveKey, double value);
    /// The stored date-time; the default when the key is missing, empty or holds no date-time.
    static DateTime GetDateTime(const std::string& key, DateTime defaultValue);
    /// False (one warning, nothing written) for a year outside 0000-9999.
    static bool SetDateTime(const std::string& key, DateTime value);
    /// Stores the date alone (it reads back as its midnight); false like SetDateTime.
    static bool SetDate(const std::string& key, DateTime value);
};

} // namespace KorvaEngine

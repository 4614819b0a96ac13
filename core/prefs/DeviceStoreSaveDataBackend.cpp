/*
 * Keeps save data in the engine's Prefs, passing each call through without a cache or state of its
 * own. Ints, floats and strings go in directly, bools become the ints 1 and 0, and 64-bit integers
 * and doubles become text through StoreText. A value should therefore be read with the getter that
 * matches its setter.
 */
#include "core/prefs/DeviceStoreSaveDataBackend.h"

#include "core/prefs/StoreText.h"
#include "engine/platform/Prefs.h"

namespace KorvaEngine
{

const std::string& DeviceStoreSaveDataBackend::_pSaveDataBackendId() const
{
    // Static because the caller receives a reference, which must outlive the call.
    static const std::string id = "DeviceStore";
    return id;
}

bool DeviceStoreSaveDataBackend::HasKey(const std::string& key) const
{
    return Orvel::Prefs::HasKey(key);
}

bool DeviceStoreSaveDataBackend::GetBool(const std::string& key, bool defaultValue) const
{
    // Any non-zero int reads as true, so a 2 stored through SetInt does too.
    return Orvel::Prefs::GetInt(key, defaultValue ? 1 : 0) != 0;
}

int DeviceStoreSaveDataBackend::GetInt(const std::string& key, int defaultValue) const
{
    return Orvel::Prefs::GetInt(key, defaultValue);
}

std::int64_t DeviceStoreSaveDataBackend::GetLong(const std::string& key, std::int64_t defaultValue) const
{
    std::int64_t value = 0;
    // The default covers both a missing key and stored text that does not parse as a number.
    return HasKey(key) && StoreText::ParseLong(Orvel::Prefs::GetString(key), value) ? value : defaultValue;
}

float DeviceStoreSaveDataBackend::GetFloat(const std::string& key, float defaultValue) const
{
    return Orvel::Prefs::GetFloat(key, defaultValue);
}

double DeviceStoreSaveDataBackend::GetDouble(const std::string& key, double defaultValue) const
{
    double value = 0.0;
    return HasKey(key) && StoreText::ParseDouble(Orvel::Prefs::GetString(key), value) ? value : defaultValue;
}

std::string DeviceStoreSaveDataBackend::GetString(const std::string& key,
                                                  const std::string& defaultValue) const
{
    return Orvel::Prefs::GetString(key, defaultValue);
}

void DeviceStoreSaveDataBackend::SetBool(const std::string& key, bool value)
{
    Orvel::Prefs::SetInt(key, value ? 1 : 0);
}

void DeviceStoreSaveDataBackend::SetInt(const std::string& key, int value)
{
    Orvel::Prefs::SetInt(key, value);
}

void DeviceStoreSaveDataBackend::SetLong(const std::string& key, std::int64_t value)
{
    // As text, a value such as 3000000000 survives, which a 32-bit int could not hold.
    Orvel::Prefs::SetString(key, StoreText::FormatLong(value));
}

void DeviceStoreSaveDataBackend::SetFloat(const std::string& key, float value)
{
    Orvel::Prefs::SetFloat(key, value);
}

void DeviceStoreSaveDataBackend::SetDouble(const std::string& key, double value)
{
    // SetFloat would cut the value to about 7 significant digits.
    Orvel::Prefs::SetString(key, StoreText::FormatDouble(value));
}

void DeviceStoreSaveDataBackend::SetString(const std::string& key, const std::string& value)
{
    Orvel::Prefs::SetString(key, value);
}

void DeviceStoreSaveDataBackend::DeleteKey(const std::string& key)
{
    Orvel::Prefs::DeleteKey(key);
}

bool DeviceStoreSaveDataBackend::Save()
{
    // The setters do not call this, so the caller chooses when to save and must check the result.
    return Orvel::Prefs::Save();
}

} // namespace KorvaEngine

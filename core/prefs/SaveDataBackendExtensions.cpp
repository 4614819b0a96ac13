/*
 * Stores date-times in a save back-end as text. Both setters format the value with StoreText and
 * pass the result to Write, which either stores it or warns; the getter parses the text back and
 * falls back to the default.
 */
#include "core/prefs/SaveDataBackendExtensions.h"

#include "engine/core/Log.h"

#include <optional>

namespace KorvaEngine
{
namespace
{
// `text` is empty when StoreText could not format the value. The back-end is then left untouched,
// so a value stored earlier under the key survives a refused write.
bool Write(ISaveDataBackend& backend, const std::string& key, const std::optional<std::string>& text,
           const char* operation)
{
    if (!text)
    {
        Orvel::LogWarning(std::string(SaveDataBackendExtensions::LOG_TAG) + operation +
                          ": the year is outside 0000-9999; key [" + key + "] not written to " +
                          backend._pSaveDataBackendId());
        return false;
    }
    backend.SetString(key, *text);
    return true;
}
} // namespace

DateTime SaveDataBackendExtensions::GetDateTime(const ISaveDataBackend& backend, const std::string& key,
                                                DateTime defaultValue)
{
    if (!backend.HasKey(key))
        return defaultValue;
    return StoreText::ParseDateTime(backend.GetString(key, "")).value_or(defaultValue);
}

bool SaveDataBackendExtensions::SetDateTime(ISaveDataBackend& backend, const std::string& key, DateTime value)
{
    return Write(backend, key, StoreText::FormatDateTime(value), "SetDateTime");
}

bool SaveDataBackendExtensions::SetDate(ISaveDataBackend& backend, const std::string& key, DateTime value)
{
    return Write(backend, key, StoreText::FormatDate(value), "SetDate");
}

} // namespace KorvaEngine

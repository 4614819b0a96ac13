/*
 * Passes typed reads and writes to the preference store. Each Save overload sets its value and
 * then calls Flush, so no caller has to flush. The int and float reads first ask whether the key
 * exists, while the text read leaves that to the store.
 */
#include "game/LoadSaveManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

namespace
{
constexpr const char* LOG_TAG = "[LoadSaveManager] ";
}

void LoadSaveManager::Save(const std::string& key, int value)
{
    Orvel::Prefs::SetInt(key, value);
    Flush();
}

void LoadSaveManager::Save(const std::string& key, float value)
{
    Orvel::Prefs::SetFloat(key, value);
    Flush();
}

void LoadSaveManager::Save(const std::string& key, const std::string& value)
{
    Orvel::Prefs::SetString(key, value);
    Flush();
}

void LoadSaveManager::RefuseType(const std::string& key)
{
    Orvel::LogWarning(std::string(LOG_TAG) + "Save '" + key + "': only ints, floats and texts are stored");
    // Nothing was set here, but the flush still writes out changes made to the store elsewhere.
    Flush();
}

void LoadSaveManager::Flush()
{
    // The store logs its own error line when the write fails and tries again on the next flush.
    Orvel::Prefs::Save();
}

int LoadSaveManager::Load(const std::string& key, int saveData, int defaultValue)
{
    // Two fallbacks apply: a missing key gives defaultValue, while saveData is only handed to the
    // store for a key that exists.
    return Orvel::Prefs::HasKey(key) ? Orvel::Prefs::GetInt(key, saveData) : defaultValue;
}

std::string LoadSaveManager::Load(const std::string& key, const std::string& saveData)
{
    return Orvel::Prefs::GetString(key, saveData);
}

float LoadSaveManager::Load(const std::string& key, float saveData, float defaultValue)
{
    return Orvel::Prefs::HasKey(key) ? Orvel::Prefs::GetFloat(key, saveData) : defaultValue;
}

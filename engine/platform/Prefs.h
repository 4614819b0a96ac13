#pragma once
// The game's preference store reached from anywhere: static calls over one PreferenceStore, which by
// default lives in the persistent data folder as "prefs.json" and is opened on first use. Values reach
// the disk only on Save. Main thread only.

#include "engine/platform/PreferenceStore.h"

#include <string>

namespace Orvel
{

class Prefs
{
public:
    static void SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
    static void SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
    static void SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
    static int GetInt(const std::string& key, int defaultValue = 0)
    {
        return Store().GetInt(key, defaultValue);
    }
    static float GetFloat(const std::string& key, float defaultValue = 0.0f)
    {
        return Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(const std::string& key, const std::string& defaultValue = "")
    {
        return Store().GetString(key, defaultValue);
    }
    static bool HasKey(const std::string& key) { return Store().HasKey(key); }
    static void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    /// Flushes the store to disk; false (one error line) when the write failed.
    static bool Save() { return Store().Flush(); }

    /// The store behind the calls, opened at the default path on first use.
    static PreferenceStore& Store();
    /// Replaces the store with one at this path (loaded at once); unsaved changes of the old one are lost.
    static void Open(const std::string& filePath);
    /// The path of the default store: the persistent data folder + "/prefs.json".
    static std::string DefaultFilePath();
};

} // namespace Orvel

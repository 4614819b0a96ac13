#pragma once
// The game's typed access to the persistent preference store. Every write flushes the store to disk,
// so a value saved here survives a crash right after. Main thread only.

#include <string>

class LoadSaveManager
{
public:
    // Writes (each one flushes the store).
    static void Save(const std::string& key, int value);
    static void Save(const std::string& key, float value);
    static void Save(const std::string& key, const std::string& value);
    static void Save(const std::string& key, const char* value) { Save(key, std::string(value)); }
    /// A value of any other type stores nothing (one warning line); the store is flushed all the same.
    template <typename T> static void Save(const std::string& key, const T&) { RefuseType(key); }

    // Reads.
    /// The stored int (saveData as the store's fallback for a value of another kind) when the key
    /// exists, else defaultValue.
    static int Load(const std::string& key, int saveData, int defaultValue);
    /// The stored text, or saveData when the key is absent.
    static std::string Load(const std::string& key, const std::string& saveData);
    /// As the int form, for floats.
    static float Load(const std::string& key, float saveData, float defaultValue);

private:
    static void RefuseType(const std::string& key);
    static void Flush();
};

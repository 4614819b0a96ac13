#pragma once
// The save store over the game's preference store (Orvel::Prefs): ints, floats and texts natively, bools
// as the ints 1 and 0, 64-bit integers and doubles in the text forms of StoreText. Save flushes the
// store to disk. Main thread only.

#include "core/prefs/ISaveDataBackend.h"

namespace KorvaEngine
{

class DeviceStoreSaveDataBackend : public ISaveDataBackend
{
public:
    static constexpr const char* LOG_TAG = "[DeviceStoreSaveDataBackend] ";

    const std::string& _pSaveDataBackendId() const override;
    bool HasKey(const std::string& key) const override;

    /// Any int but 0 reads as true.
    bool GetBool(const std::string& key, bool defaultValue) const override;
    int GetInt(const std::string& key, int defaultValue) const override;
    std::int64_t GetLong(const std::string& key, std::int64_t defaultValue) const override;
    float GetFloat(const std::string& key, float defaultValue) const override;
    double GetDouble(const std::string& key, double defaultValue) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue) const override;

    void SetBool(const std::string& key, bool value) override;
    void SetInt(const std::string& key, int value) override;
    void SetLong(const std::string& key, std::int64_t value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetDouble(const std::string& key, double value) override;
    void SetString(const std::string& key, const std::string& value) override;

    void DeleteKey(const std::string& key) override;
    /// Flushes the preference store; false (one error line from the store) when the write failed.
    bool Save() override;
};

} // namespace KorvaEngine

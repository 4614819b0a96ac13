#pragma once
// A key-value save store that game code reads and writes without knowing where the values live.
// Missing keys, and keys holding a value that does not read as the asked type, give the default.

#include <cstdint>
#include <string>

namespace KorvaEngine
{

class ISaveDataBackend
{
public:
    virtual ~ISaveDataBackend() = default;

    /// The store's name, for log lines and the debug menu.
    virtual const std::string& _pSaveDataBackendId() const = 0;
    virtual bool HasKey(const std::string& key) const = 0;

    virtual bool GetBool(const std::string& key, bool defaultValue) const = 0;
    virtual int GetInt(const std::string& key, int defaultValue) const = 0;
    virtual std::int64_t GetLong(const std::string& key, std::int64_t defaultValue) const = 0;
    virtual float GetFloat(const std::string& key, float defaultValue) const = 0;
    virtual double GetDouble(const std::string& key, double defaultValue) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue) const = 0;

    virtual void SetBool(const std::string& key, bool value) = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetLong(const std::string& key, std::int64_t value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetDouble(const std::string& key, double value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;

    virtual void DeleteKey(const std::string& key) = 0;
    /// Makes the values persistent; false (one error line) when that failed.
    virtual bool Save() = 0;
};

} // namespace KorvaEngine

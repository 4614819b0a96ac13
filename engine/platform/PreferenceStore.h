#pragma once
// A persistent key-value store of ints, floats and texts, kept in memory and written to one small JSON
// file on Flush. The write is atomic (temporary file, flushed, renamed over the old one), so a crash or
// a killed process leaves either the previous or the new store, never a mix. A file that does not parse
// is kept beside as "<name>.corrupt" and the store starts empty. Main thread only.

#include <map>
#include <string>
#include <variant>

namespace Orvel
{

class PreferenceStore
{
public:
    static constexpr const char* LOG_TAG = "[PreferenceStore] ";

    /// The file name of the game's store in the persistent data folder.
    static constexpr const char* DEFAULT_FILE_NAME = "prefs.json";
    /// Appended to the name of a store file that did not parse.
    static constexpr const char* CORRUPT_SUFFIX = ".corrupt";
    /// Version written into the file; files of other versions are treated as corrupt.
    static constexpr int FORMAT_VERSION = 1;

    /// Opens the store at this path and loads it (see Reload). Creates no file until a flush.
    explicit PreferenceStore(std::string filePath);
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Values. A key holds one value of one kind; setting another kind replaces it. Reading a key that is
    // missing or holds another kind gives the default.
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Persistence
    /// Writes the values when they changed since the last good write. False (one error line) when the
    /// write fails; the values in memory are kept and the next flush tries again.
    bool Flush();
    /// Drops the values in memory and reads the file again. A missing file gives an empty store; a file
    /// that does not parse gives one warning, is moved aside to "<path>.corrupt" and gives an empty store.
    void Reload();

    const std::string& FilePath() const { return _filePath; }
    /// True when values changed since the last successful write or load.
    bool IsDirty() const { return _dirty; }
    std::size_t Count() const { return _values.size(); }

private:
    using Value = std::variant<int, float, std::string>;

    void Set(const std::string& key, Value value);
    std::string Serialise() const;
    bool Parse(const std::string& text, std::map<std::string, Value>& values, std::string& reason) const;

    std::string _filePath;
    std::map<std::string, Value> _values;
    bool _dirty = false;
};

} // namespace Orvel

/*
 * Keeps typed preferences in a map and moves them to and from a JSON file. The setters go through
 * Set, which marks the store dirty only on a real change; Flush turns the map into text with
 * Serialise and writes it when dirty. Reload goes the other way through Parse and replaces the map
 * only if the whole file is accepted. The dirty flag links the two sides: edits raise it, and a
 * good write or a reload clears it.
 */
#include "engine/platform/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

namespace Orvel
{
namespace
{
// JSON has no number for NaN or infinity, and the library would write them as null, so they are
// stored as words. Finite floats widen to double exactly and narrow back to the same value.
nlohmann::json FloatToJson(float value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    return static_cast<double>(value);
}

bool FloatFromJson(const nlohmann::json& json, float& value)
{
    if (json.is_number())
    {
        value = static_cast<float>(json.get<double>());
        return true;
    }
    if (!json.is_string())
        return false;
    const auto& text = json.get_ref<const std::string&>();
    if (text == "nan")
        value = std::numeric_limits<float>::quiet_NaN();
    else if (text == "inf")
        value = std::numeric_limits<float>::infinity();
    else if (text == "-inf")
        value = -std::numeric_limits<float>::infinity();
    else
        return false;
    return true;
}
} // namespace

PreferenceStore::PreferenceStore(std::string filePath) : _filePath(std::move(filePath))
{
    Reload();
}

void PreferenceStore::Set(const std::string& key, Value value)
{
    auto it = _values.find(key);
    // Variants compare kind as well as content, so replacing the int 1 with the float 1.0 counts
    // as a change, while storing the same int again causes no later write.
    if (it != _values.end() && it->second == value)
        return;
    _values[key] = std::move(value);
    _dirty = true;
}

void PreferenceStore::SetInt(const std::string& key, int value)
{
    Set(key, value);
}
void PreferenceStore::SetFloat(const std::string& key, float value)
{
    Set(key, value);
}
void PreferenceStore::SetString(const std::string& key, const std::string& value)
{
    Set(key, value);
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const
{
    auto it = _values.find(key);
    // std::get_if gives null when the key holds another kind, so a mismatch ends in the default
    // just like a missing key, with no conversion between int and float.
    const int* value = it == _values.end() ? nullptr : std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const
{
    auto it = _values.find(key);
    const float* value = it == _values.end() ? nullptr : std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const
{
    auto it = _values.find(key);
    const std::string* value = it == _values.end() ? nullptr : std::get_if<std::string>(&it->second);
    return value ? *value : defaultValue;
}

bool PreferenceStore::HasKey(const std::string& key) const
{
    return _values.count(key) != 0;
}

void PreferenceStore::DeleteKey(const std::string& key)
{
    if (_values.erase(key) != 0)
        _dirty = true;
}

void PreferenceStore::DeleteAll()
{
    if (_values.empty())
        return;
    _values.clear();
    _dirty = true;
}

std::string PreferenceStore::Serialise() const
{
    nlohmann::json values = nlohmann::json::object();
    // Each value is wrapped in an object whose single key names its kind, as in "volume":
    // {"float": 0.5}. Without that tag, a reader could not reliably tell ints from floats or the
    // text "nan" from the float.
    for (const auto& [key, value] : _values)
    {
        if (const int* i = std::get_if<int>(&value))
            values[key] = {{"int", *i}};
        else if (const float* f = std::get_if<float>(&value))
            values[key] = {{"float", FloatToJson(*f)}};
        else
            values[key] = {{"text", std::get<std::string>(value)}};
    }
    const nlohmann::json root = {{"version", FORMAT_VERSION}, {"values", std::move(values)}};
    // Texts are stored as given; invalid UTF-8 is replaced rather than failing the whole write.
    return root.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// Fills the map entry by entry, so a failure part way leaves earlier entries in it; callers should
// pass a scratch map and use it only when this returns true.
bool PreferenceStore::Parse(const std::string& text, std::map<std::string, Value>& values,
                            std::string& reason) const
{
    // With exceptions switched off, bad input comes back as a discarded value, tested next.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded())
    {
        reason = "it is not valid JSON";
        return false;
    }
    const auto version = root.is_object() ? root.find("version") : root.end();
    const auto entries = root.is_object() ? root.find("values") : root.end();
    // The order of these tests matters: the iterators are dereferenced only after they are known
    // not to be the end.
    if (!root.is_object() || version == root.end() || *version != FORMAT_VERSION || entries == root.end() ||
        !entries->is_object())
    {
        reason = "it is not a version " + std::to_string(FORMAT_VERSION) + " store";
        return false;
    }
    for (const auto& [key, entry] : entries->items())
    {
        if (!entry.is_object() || entry.size() != 1)
        {
            reason = "the entry [" + key + "] is malformed";
            return false;
        }
        // The size check above guarantees exactly one member, so begin() is valid here.
        const std::string& kind = entry.begin().key();
        const nlohmann::json& raw = entry.begin().value();
        float f = 0.0f;
        // The limits are checked before narrowing: 3000000000 is a valid JSON integer but exceeds
        // the int maximum, so the entry is refused rather than wrapped. One bad entry rejects the
        // whole file.
        if (kind == "int" && raw.is_number_integer() && raw >= std::numeric_limits<int>::min() &&
            raw <= std::numeric_limits<int>::max())
            values[key] = raw.get<int>();
        else if (kind == "float" && FloatFromJson(raw, f))
            values[key] = f;
        else if (kind == "text" && raw.is_string())
            values[key] = raw.get<std::string>();
        else
        {
            reason = "the entry [" + key + "] is malformed";
            return false;
        }
    }
    return true;
}

bool PreferenceStore::Flush()
{
    if (!_dirty)
        return true;
    std::string error;
    if (!Files::WriteText(_filePath, Serialise(), Files::WriteMode::ATOMIC, &error))
    {
        LogError(PreferenceStore::LOG_TAG + std::string("Failed to save preferences: ") + error);
        return false;
    }
    // Cleared only after the write succeeded, so a failed flush leaves the store dirty for the
    // next one.
    _dirty = false;
    return true;
}

void PreferenceStore::Reload()
{
    _values.clear();
    _dirty = false;
    if (!Files::Exists(_filePath))
        return;

    std::string error;
    // Parsing into a local map keeps entries from a half-read file out of the store.
    std::map<std::string, Value> loaded;
    const auto text = Files::ReadText(_filePath, &error);
    // Either step can fail, and both put their reason in the same text, which the warnings below
    // quote.
    if (text && Parse(*text, loaded, error))
    {
        _values = std::move(loaded);
        return;
    }
    // Something other than a regular file, such as a folder at this path, is left where it is and
    // not renamed.
    if (!Files::IsFile(_filePath))
    {
        LogWarning(PreferenceStore::LOG_TAG + std::string("Preferences path [") + _filePath +
                   "] is not a file (" + error + "); starting empty");
        return;
    }
    // Moving the unreadable file aside keeps its content from being overwritten by the next flush;
    // for "prefs.json" the copy is "prefs.json.corrupt".
    const std::string kept = _filePath + CORRUPT_SUFFIX;
    std::string moveError;
    const bool moved = Files::Move(_filePath, kept, &moveError);
    LogWarning(
        PreferenceStore::LOG_TAG + std::string("Preferences file [") + _filePath + "] could not be read (" +
        error + "); starting empty" +
        (moved ? ", the old file is kept as [" + kept + "]" : ", and it could not be kept: " + moveError));
}

} // namespace Orvel

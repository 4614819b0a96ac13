#pragma once
// Extensions for JSON value trees: loading, member lookup by key and by path, and reading a value as a
// given kind with optional conversions. A value's kind follows its JSON type; whole numbers are ints when
// they fit 32 bits and longs otherwise. "None" is a null pointer. Lookups never throw.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace KorvaEngine::Extensions
{

using Json = nlohmann::json;

/// The kind of a JSON value. NONE covers null (and the reader's internal kinds).
enum class EJsonType
{
    NONE = 0,
    OBJECT = 1,
    ARRAY = 2,
    STRING = 3,
    INT = 4,
    LONG = 5,
    DOUBLE = 6,
    BOOLEAN = 7,
};

EJsonType GetJsonType(const Json& value);

/// The parsed value tree; none for empty text, and none with an error line for text that does not parse.
std::optional<Json> LoadJson(std::string_view json);

/// The member key of the object data; none when data is none, not an object, or has no such member.
const Json* TryGet(const Json* data, std::string_view key);
/// As above, but none unless the member's kind is type.
const Json* TryGet(const Json* data, std::string_view key, EJsonType type);
/// Walks root along path, whose pieces are separated by "/" or "."; none as soon as a step fails.
const Json* JsonAtPath(const Json* root, std::string_view path);

// The member's value when it exists and has exactly that kind, else defaultValue.
std::string TryGetString(const Json* data, std::string_view key, std::string defaultValue = {});
int TryGetInt(const Json* data, std::string_view key, int defaultValue = 0);
double TryGetDouble(const Json* data, std::string_view key, double defaultValue = 0.0);
bool TryGetBool(const Json* data, std::string_view key, bool defaultValue = false);

// Reading one value. Each returns false, with result cleared (empty, false or 0), when the value is none
// or of a kind the flags do not allow.

/// Texts as they are; other kinds as their JSON text when allowNonString.
bool TryGetStringValue(const Json* data, std::string& result, bool allowNonString = false);
/// Booleans; with allowInt, ints and longs as "not 0"; with allowString, a boolean word, or (with allowInt
/// too) a whole number "not 0".
bool TryGetBoolValue(const Json* data, bool& result, bool allowString = false, bool allowInt = false);
/// Ints, and longs in the int range; with allowDouble, doubles in the int range, truncated; with
/// allowString, text holding an int; with allowBool, true as 1 and false as 0.
bool TryGetIntValue(const Json* data, int& result, bool allowDouble = false, bool allowString = false,
                    bool allowBool = false);
/// The same for 64-bit integers: ints and longs always, doubles in [-2^63, 2^63) truncated (NaN fails).
bool TryGetLongValue(const Json* data, std::int64_t& result, bool allowDouble = false,
                     bool allowString = false, bool allowBool = false);
/// Ints, longs and doubles (a double outside the float range fails); text only with allowString.
bool TryGetFloatValue(const Json* data, float& result, bool allowString = false);
/// Ints, longs and doubles; text only with allowString.
bool TryGetDoubleValue(const Json* data, double& result, bool allowString = false);

} // namespace KorvaEngine::Extensions

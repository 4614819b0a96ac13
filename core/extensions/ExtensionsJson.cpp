/*
 * Reads nlohmann JSON trees so that a missing member or a wrong kind becomes a null pointer, a
 * default or false. GetJsonType is the base of the kind checks: it merges the library's type and,
 * for whole numbers, their size into one kind. The getters that take a key look up a member and
 * fall back to a default unless the kind matches exactly. The readers ending in Value take a value
 * already found and accept null, so a result of TryGet or JsonAtPath can be passed straight in.
 * Lookups copy nothing, so their pointers last only while the tree lives and is not changed.
 */
#include "core/extensions/ExtensionsJson.h"

#include "core/extensions/TextNumbers.h"

#include "engine/core/Log.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>

namespace KorvaEngine::Extensions
{
namespace
{
constexpr const char* LOG_TAG_EXTENSIONSJSON = "[Extensions] ";

// 2^63 exactly; every double below it (and at or above -2^63) converts to int64 without overflow.
constexpr double TWO_POW_63 = 9223372036854775808.0;

// A whole-number value as int64; false for an unsigned value beyond the int64 range.
bool WholeAsInt64(const Json& value, std::int64_t& result)
{
    // Unsigned must be tested first, because is_number_integer() is also true for unsigned values;
    // the signed branch would wrap those above INT64_MAX into negative numbers.
    if (value.is_number_unsigned())
    {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT64_MAX))
            return false;
        result = static_cast<std::int64_t>(u);
        return true;
    }
    if (value.is_number_integer())
    {
        result = value.get<std::int64_t>();
        return true;
    }
    return false;
}

bool IsWhole(EJsonType type)
{
    return type == EJsonType::INT || type == EJsonType::LONG;
}

// Any number as a double.
double NumberAsDouble(const Json& value)
{
    // Same order as in WholeAsInt64: the unsigned test comes before the general integer test, so
    // values above INT64_MAX keep their size.
    if (value.is_number_unsigned())
        return static_cast<double>(value.get<std::uint64_t>());
    if (value.is_number_integer())
        return static_cast<double>(value.get<std::int64_t>());
    return value.get<double>();
}
} // namespace

EJsonType GetJsonType(const Json& value)
{
    switch (value.type())
    {
    case Json::value_t::object:
        return EJsonType::OBJECT;
    case Json::value_t::array:
        return EJsonType::ARRAY;
    case Json::value_t::string:
        return EJsonType::STRING;
    case Json::value_t::boolean:
        return EJsonType::BOOLEAN;
    case Json::value_t::number_float:
        return EJsonType::DOUBLE;
    case Json::value_t::number_integer:
    {
        const auto v = value.get<std::int64_t>();
        return v >= INT_MIN && v <= INT_MAX ? EJsonType::INT : EJsonType::LONG;
    }
    case Json::value_t::number_unsigned:
        // The parser stores non-negative whole numbers as unsigned, so this is the usual branch
        // for them: 2147483647 is an INT and 2147483648 a LONG.
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX) ? EJsonType::INT
                                                                                 : EJsonType::LONG;
    default:
        return EJsonType::NONE;
    }
}

std::optional<Json> LoadJson(std::string_view json)
{
    if (json.empty())
        return std::nullopt;
    try
    {
        return Json::parse(json);
    }
    catch (const Json::exception& e)
    {
        // Json::exception is the base of the library's exceptions, so a parse error ends here as a
        // log line and an empty result.
        Orvel::LogError(std::string(LOG_TAG_EXTENSIONSJSON) + "LoadJson: " + e.what());
        return std::nullopt;
    }
}

const Json* TryGet(const Json* data, std::string_view key)
{
    if (!data || !data->is_object())
        return nullptr;
    const auto it = data->find(key);
    return it == data->end() ? nullptr : &*it;
}

const Json* TryGet(const Json* data, std::string_view key, EJsonType type)
{
    const Json* member = TryGet(data, key);
    return member && GetJsonType(*member) == type ? member : nullptr;
}

// Each round cuts one piece and steps into that member, so "a/b.c" visits a, b and c. Keys that
// contain "/" or "." cannot be reached, and arrays cannot be entered, since TryGet accepts objects
// only. An empty path or a doubled separator yields an empty piece, which is looked up as the key
// "".
const Json* JsonAtPath(const Json* root, std::string_view path)
{
    const Json* node = root;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t end = path.find_first_of("/.", start);
        const std::string_view piece = path.substr(start, end == std::string_view::npos ? end : end - start);
        node = TryGet(node, piece);
        if (!node || end == std::string_view::npos)
            return node;
        start = end + 1;
    }
}

std::string TryGetString(const Json* data, std::string_view key, std::string defaultValue)
{
    const Json* member = TryGet(data, key, EJsonType::STRING);
    return member ? member->get<std::string>() : defaultValue;
}

int TryGetInt(const Json* data, std::string_view key, int defaultValue)
{
    const Json* member = TryGet(data, key, EJsonType::INT);
    // The INT kind already guarantees the 32-bit range, so the narrowing loses nothing.
    return member ? static_cast<int>(member->get<std::int64_t>()) : defaultValue;
}

double TryGetDouble(const Json* data, std::string_view key, double defaultValue)
{
    // The kind must match exactly: a member written as 3 is an INT and gives the default, while
    // 3.0 is read. TryGetDoubleValue accepts both.
    const Json* member = TryGet(data, key, EJsonType::DOUBLE);
    return member ? member->get<double>() : defaultValue;
}

bool TryGetBool(const Json* data, std::string_view key, bool defaultValue)
{
    const Json* member = TryGet(data, key, EJsonType::BOOLEAN);
    return member ? member->get<bool>() : defaultValue;
}

bool TryGetStringValue(const Json* data, std::string& result, bool allowNonString)
{
    result.clear();
    if (!data)
        return false;
    if (data->is_string())
    {
        result = data->get<std::string>();
        return true;
    }
    if (!allowNonString)
        return false;
    // A JSON null is a value here, unlike a null pointer, and comes out as the text "null" with
    // true.
    result = data->dump();
    return true;
}

bool TryGetBoolValue(const Json* data, bool& result, bool allowString, bool allowInt)
{
    result = false;
    if (!data)
        return false;
    const EJsonType type = GetJsonType(*data);
    if (type == EJsonType::BOOLEAN)
    {
        result = data->get<bool>();
        return true;
    }
    if (allowInt && IsWhole(type))
    {
        // An unsigned value too large for int64 is still "not 0".
        result =
            !(data->is_number_unsigned() ? data->get<std::uint64_t>() == 0 : data->get<std::int64_t>() == 0);
        return true;
    }
    if (allowString && type == EJsonType::STRING)
    {
        const std::string& text = data->get_ref<const std::string&>();
        // Parsing goes into locals, so a text that fails to parse leaves result at false.
        bool word = false;
        if (TextNumbers::ParseBoolWord(text, word))
        {
            result = word;
            return true;
        }
        std::int64_t whole = 0;
        if (allowInt && TextNumbers::ParseInt64(text, whole))
        {
            result = whole != 0;
            return true;
        }
    }
    return false;
}

bool TryGetIntValue(const Json* data, int& result, bool allowDouble, bool allowString, bool allowBool)
{
    result = 0;
    if (!data)
        return false;
    const EJsonType type = GetJsonType(*data);
    if (IsWhole(type))
    {
        // The wide local keeps result at 0 when the number does not fit: 3000000000 returns false
        // instead of a wrapped int.
        std::int64_t wide = 0;
        if (!WholeAsInt64(*data, wide) || wide < INT_MIN || wide > INT_MAX)
            return false;
        result = static_cast<int>(wide);
        return true;
    }
    if (allowDouble && type == EJsonType::DOUBLE)
    {
        const double d = data->get<double>();
        if (!(d >= static_cast<double>(INT_MIN) && d <= static_cast<double>(INT_MAX)))
            return false; // NaN fails too
        // The cast drops the fraction towards zero, so 2.9 gives 2 and -2.9 gives -2. The range
        // test has to come first, because casting a double that does not fit is undefined.
        result = static_cast<int>(d);
        return true;
    }
    if (allowString && type == EJsonType::STRING)
        return TextNumbers::ParseInt32(data->get_ref<const std::string&>(), result);
    if (allowBool && type == EJsonType::BOOLEAN)
    {
        result = data->get<bool>() ? 1 : 0;
        return true;
    }
    return false;
}

bool TryGetLongValue(const Json* data, std::int64_t& result, bool allowDouble, bool allowString,
                     bool allowBool)
{
    result = 0;
    if (!data)
        return false;
    const EJsonType type = GetJsonType(*data);
    // For an unsigned value above INT64_MAX the helper returns before writing, so result stays 0.
    if (IsWhole(type))
        return WholeAsInt64(*data, result);
    if (allowDouble && type == EJsonType::DOUBLE)
    {
        // INT64_MAX has no exact double and would round up to 2^63, which is why the upper bound
        // below is exclusive and uses the constant.
        const double d = data->get<double>();
        // +2^63 itself does not fit, and NaN fails both tests.
        if (!(d >= -TWO_POW_63 && d < TWO_POW_63))
            return false;
        result = static_cast<std::int64_t>(d);
        return true;
    }
    if (allowString && type == EJsonType::STRING)
        return TextNumbers::ParseInt64(data->get_ref<const std::string&>(), result);
    if (allowBool && type == EJsonType::BOOLEAN)
    {
        result = data->get<bool>() ? 1 : 0;
        return true;
    }
    return false;
}

bool TryGetDoubleValue(const Json* data, double& result, bool allowString)
{
    result = 0.0;
    if (!data)
        return false;
    // is_number() covers signed, unsigned and floating values, so whole numbers need no flag here;
    // beyond 2^53 they may be rounded to the nearest double.
    if (data->is_number())
    {
        result = NumberAsDouble(*data);
        return true;
    }
    if (allowString && data->is_string())
        return TextNumbers::ParseDouble(data->get_ref<const std::string&>(), result);
    return false;
}

bool TryGetFloatValue(const Json* data, float& result, bool allowString)
{
    result = 0.0f;
    // Reading as a double first allows the range check before narrowing: 1e39 fails and leaves
    // result at 0, whereas a value too small for a float is accepted and rounds to 0.
    double d = 0.0;
    if (!TryGetDoubleValue(data, d, allowString))
        return false;
    if (d < -static_cast<double>(FLT_MAX) || d > static_cast<double>(FLT_MAX))
        return false;
    result = static_cast<float>(d);
    return true;
}

} // namespace KorvaEngine::Extensions

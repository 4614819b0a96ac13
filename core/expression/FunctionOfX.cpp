/*
 * Evaluates a sum of terms, each a multiplier times x to a power, describes it as text, and loads
 * and saves it as JSON. Run takes each term's power either from IntegerPower or from the
 * floating-point branch, as the segment's flag says. The description is derived data: Decode
 * builds it from the segments it has just read, on a sorted copy, because
 * MakeFunctionDescriptionString reorders the list it is given.
 */
#include "core/expression/FunctionOfX.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace KorvaEngine
{
namespace
{
// Without a format, to_chars gives the shortest text that reads back as the same float, whatever
// the locale: 2.0f becomes "2" and 0.5f becomes "0.5". It writes no terminating zero, so the
// string is built from the range.
std::string NumberText(float value)
{
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("NaN");
}
} // namespace

// Multiplies step by step, so 2 to the power 3 goes 2, 4, 8. A power of 0 or less skips the loop
// and gives 1, for x = 0 too.
float FunctionOfX::IntegerPower(float x, int power)
{
    float result = 1.0f;
    for (int i = 0; i < power; ++i)
    {
        result *= x;
        // From here on every multiplication leaves the magnitude as it is (0, infinity, NaN, or |x| = 1):
        // only the sign can still change, once per remaining step when x is negative.
        if (result == 0.0f || std::isinf(result) || std::isnan(result) || std::fabs(x) == 1.0f)
        {
            // For x = -1 and power 4 the loop stops at i = 0 with result -1; 3 steps remain, an
            // odd number, so the sign flips and the result is 1.
            const int remaining = power - i - 1;
            if (x < 0.0f && remaining % 2 == 1)
                result = -result;
            break;
        }
    }
    return result;
}

// With no segments the sum stays 0.
float FunctionOfX::Run(float forX) const
{
    float sum = 0.0f;
    for (const FunctionSegment& segment : _segments)
    {
        float power = 0.0f;
        if (segment._doUsePowerFloat)
        {
            // Powers 0 and 1 are answered without std::pow. For other powers, a negative forX with
            // a fractional power gives NaN, which then carries through the whole sum.
            if (segment._powerFloat == 0.0f)
                power = 1.0f;
            else if (segment._powerFloat == 1.0f)
                power = forX;
            else
                power = std::pow(forX, segment._powerFloat);
        }
        else
            power = IntegerPower(forX, segment._powerInt);
        sum += segment._multiplier * power;
    }
    return sum;
}

// Sorts the caller's list by falling power, then writes the terms. Multipliers 3, -2 and 1 with
// powers 1, 2 and 0 give "-2x^2 + 3x + 1". Terms of equal power keep their order and are not
// merged.
std::string FunctionOfX::MakeFunctionDescriptionString(std::vector<FunctionSegment>& segments)
{
    if (segments.empty())
        return "0";
    std::stable_sort(segments.begin(), segments.end(),
                     [](const FunctionSegment& a, const FunctionSegment& b)
                     { return a._pPower() > b._pPower(); });
    std::string text;
    for (std::size_t i = 0; i < segments.size(); ++i)
    {
        const FunctionSegment& segment = segments[i];
        const float power = segment._pPower();
        // A negative multiplier brings its own minus sign from NumberText, so 1 at power 2 and -3
        // at power 1 read "x^2 -3x".
        if (i > 0 && segment._multiplier >= 0.0f)
            text += "+ ";
        // A multiplier of 1 is left out before x, but a constant term must show it or nothing
        // would be written.
        if (segment._multiplier != 1.0f || power == 0.0f)
            text += NumberText(segment._multiplier);
        if (power != 0.0f)
        {
            text += "x";
            if (power != 1.0f)
                text += "^" + NumberText(power);
        }
        if (i + 1 < segments.size())
            text += " ";
    }
    return text;
}

} // namespace KorvaEngine

bool Orvel::FieldCodec<KorvaEngine::FunctionOfX>::Decode(const nlohmann::json& v,
                                                         KorvaEngine::FunctionOfX& out,
                                                         LoadContext& /*context*/, std::string& err)
{
    // Accepts only JSON numbers that are finite as a double; on refusal the target is not written.
    const auto number = [](const nlohmann::json& j, float& target)
    {
        if (!j.is_number() || !std::isfinite(j.get<double>()))
            return false;
        target = j.get<float>();
        return true;
    };
    if (!v.is_object())
    {
        err = "expected {\"_segments\": [...]}";
        return false;
    }
    KorvaEngine::FunctionOfX result;
    const auto segments = v.find("_segments");
    if (segments != v.end() && !segments->is_array())
    {
        err = "_segments: expected an array";
        return false;
    }
    // A missing "_segments" is allowed and gives a function with no terms, described as "0".
    if (segments != v.end())
    {
        for (const nlohmann::json& s : *segments)
        {
            KorvaEngine::FunctionSegment segment;
            bool ok = s.is_object();
            // Each key is optional and keeps the segment's default when missing. The contains test
            // must come first, since operator[] on a const json object needs the key to exist;
            // once ok is false, the remaining keys are skipped.
            if (ok && s.contains("_multiplier"))
                ok = number(s["_multiplier"], segment._multiplier);
            if (ok && s.contains("_powerInt"))
            {
                // The range is checked in 64 bits before narrowing, so 3000000000 is refused
                // instead of wrapping. 2.0 is refused too, being stored as a floating-point
                // number.
                ok = s["_powerInt"].is_number_integer() && s["_powerInt"].get<std::int64_t>() >= INT32_MIN &&
                     s["_powerInt"].get<std::int64_t>() <= INT32_MAX;
                if (ok)
                    segment._powerInt = static_cast<int>(s["_powerInt"].get<std::int64_t>());
            }
            if (ok && s.contains("_doUsePowerFloat"))
            {
                ok = s["_doUsePowerFloat"].is_boolean();
                if (ok)
                    segment._doUsePowerFloat = s["_doUsePowerFloat"].get<bool>();
            }
            if (ok && s.contains("_powerFloat"))
                ok = number(s["_powerFloat"], segment._powerFloat);
            if (!ok)
            {
                err = "_segments: each entry is {\"_multiplier\": number, \"_powerInt\": whole number, "
                      "\"_doUsePowerFloat\": bool, \"_powerFloat\": number}";
                return false;
            }
            result._segments.push_back(segment);
        }
    }
    // Sorting a copy keeps _segments in the file's order, so saving does not rearrange them.
    std::vector<KorvaEngine::FunctionSegment> sorted = result._segments;
    result._functionDescriptionString = KorvaEngine::FunctionOfX::MakeFunctionDescriptionString(sorted);
    out = std::move(result);
    return true;
}

nlohmann::json Orvel::FieldCodec<KorvaEngine::FunctionOfX>::Encode(const KorvaEngine::FunctionOfX& v)
{
    nlohmann::json segments = nlohmann::json::array();
    for (const auto& s : v._segments)
        segments.push_back({{"_multiplier", s._multiplier},
                            {"_powerInt", s._powerInt},
                            {"_doUsePowerFloat", s._doUsePowerFloat},
                            {"_powerFloat", s._powerFloat}});
    // The description is saved along with the segments, but Decode does not read it: editing only
    // that text in the file has no effect.
    return {{"_segments", segments}, {"_functionDescriptionString", v._functionDescriptionString}};
}

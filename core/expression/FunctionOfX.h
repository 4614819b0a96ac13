#pragma once
// A function of x set in the scene editor as a sum of power terms: multiplier × x^power, with an integer
// power or (when chosen) a real one. Scene files give {"_segments": [{"_multiplier": 3, "_powerInt": 2},
// ...]}; the description text is made from the segments when the file is read.

#include "engine/reflect/FieldCodec.h"

#include <string>
#include <vector>

namespace KorvaEngine
{

struct FunctionSegment
{
    float _multiplier = 1.0f;
    int _powerInt = 0;
    bool _doUsePowerFloat = false;
    float _powerFloat = 0.0f;

    /// The power this segment raises x to.
    float _pPower() const { return _doUsePowerFloat ? _powerFloat : static_cast<float>(_powerInt); }
};

struct FunctionOfX
{
    std::vector<FunctionSegment> _segments;
    /// Shown in the scene editor; made by MakeFunctionDescriptionString.
    std::string _functionDescriptionString;

    /// The sum of the segments' terms at forX, in order.
    float Run(float forX) const;
    /// Sorts the segments by power, highest first, and prints them ("3x^2 -2x + 1"); "0" when empty.
    static std::string MakeFunctionDescriptionString(std::vector<FunctionSegment>& segments);
    /// x multiplied power times, starting from 1 (1 for a power of 0 or less); the same value for any
    /// power, however large, without running a multiplication per step once the result can no longer change
    /// other than in sign.
    static float IntegerPower(float x, int power);
};

} // namespace KorvaEngine

template <> struct Orvel::FieldCodec<KorvaEngine::FunctionOfX>
{
    static std::string Name() { return "function of x"; }
    static bool Decode(const nlohmann::json& v, KorvaEngine::FunctionOfX& out, LoadContext& context,
                       std::string& err);
    static nlohmann::json Encode(const KorvaEngine::FunctionOfX& v);
};

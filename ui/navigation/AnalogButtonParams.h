#pragma once
// How an analog button rises and falls: seconds to rise fully and to fall fully, and a curve each from a
// 0..1 progress to the output value. A curve is a list of (progress, value) keys, evaluated linearly
// between keys and held flat beyond the ends; an empty curve reads 0.

#include <glm/glm.hpp>

#include <vector>

namespace KorvaEngine
{
class AnalogButtonParams
{
public:
    using Curve = std::vector<glm::vec2>;

    float _pDownTime() const { return _downTime; }
    void _pDownTime(float seconds) { _downTime = seconds; }
    float _pUpTime() const { return _upTime; }
    void _pUpTime(float seconds) { _upTime = seconds; }
    const Curve& _pDownCurve() const { return _downCurve; }
    const Curve& _pUpCurve() const { return _upCurve; }
    void SetDownCurve(Curve curve);
    void SetUpCurve(Curve curve);
    void CopyFrom(const AnalogButtonParams& src) { *this = src; }

    /// The curve's value at a progress (keys sorted by progress; 0 for an empty curve).
    static float Evaluate(const Curve& curve, float progress);

    float _downTime = 0.0f;
    float _upTime = 0.0f;
    Curve _downCurve;
    Curve _upCurve;
};
} // namespace KorvaEngine

#pragma once
// Draws a line through a list of points as a flat ribbon turned to face the camera, its width and
// colour running from the start values at the first point to the end values at the last. Points are in
// world space, or in the object's space when UseWorldSpace is off. The colour is multiplied by the
// material's.

#include "engine/render/Renderer.h"

#include <glm/glm.hpp>
#include <vector>

namespace Orvel
{

class LineRenderer : public Renderer
{
    ORVEL_REFLECT(LineRenderer)
public:
    LineRenderer() : Renderer(Kind::Line) {}

    // Points.
    int PositionCount() const { return static_cast<int>(_positions.size()); }
    /// Sets the number of points (new ones at the origin); a negative count is refused with an error line.
    bool SetPositionCount(int count);
    /// False with an error line (and no change) when the index is out of range.
    bool SetPosition(int index, const glm::vec3& position);
    /// The point as given (zero with an error line when out of range).
    glm::vec3 GetPosition(int index) const;
    void SetPositions(const std::vector<glm::vec3>& positions) { _positions = positions; }
    const std::vector<glm::vec3>& Positions() const { return _positions; }
    /// The point in world space.
    glm::vec3 WorldPosition(int index) const;
    bool UseWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool world) { _useWorldSpace = world; }
    /// Joins the last point back to the first.
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }

    // Look.
    float StartWidth() const { return _startWidth; }
    float EndWidth() const { return _endWidth; }
    void SetWidth(float width) { _startWidth = _endWidth = width; }
    void SetWidth(float start, float end)
    {
        _startWidth = start;
        _endWidth = end;
    }
    const glm::vec4& StartColor() const { return _startColor; }
    const glm::vec4& EndColor() const { return _endColor; }
    void SetColor(const glm::vec4& colour) { _startColor = _endColor = colour; }
    void SetColors(const glm::vec4& start, const glm::vec4& end)
    {
        _startColor = start;
        _endColor = end;
    }

private:
    std::vector<glm::vec3> _positions;
    bool _useWorldSpace = true;
    bool _loop = false;
    float _startWidth = 0.1f;
    float _endWidth = 0.1f;
    glm::vec4 _startColor{1.0f};
    glm::vec4 _endColor{1.0f};
};

} // namespace Orvel

#pragma once
// Leaves a fading ribbon behind a moving object: it records the object's position after each frame's
// update (when it has moved at least the minimum vertex distance) and forgets points older than its
// lifetime. Width and colour run from the start values at the object to the end values at the oldest
// point. At most kMaxPoints points are kept (the oldest give way); the store is allocated once.

#include "engine/render/Renderer.h"

#include <array>
#include <glm/glm.hpp>

namespace Orvel
{

class TrailRenderer : public Renderer
{
    ORVEL_REFLECT(TrailRenderer)
public:
    static constexpr int kMaxPoints = 256;

    TrailRenderer() : Renderer(Kind::Trail) {}

    /// Seconds a point lives (scaled time).
    float Lifetime() const { return _time; }
    void SetLifetime(float seconds) { _time = seconds; }
    float MinVertexDistance() const { return _minVertexDistance; }
    void SetMinVertexDistance(float distance) { _minVertexDistance = distance; }
    /// While not emitting no new points are added; the old ones still fade.
    bool Emitting() const { return _emitting; }
    void SetEmitting(bool emitting) { _emitting = emitting; }
    float StartWidth() const { return _startWidth; }
    float EndWidth() const { return _endWidth; }
    void SetWidth(float start, float end)
    {
        _startWidth = start;
        _endWidth = end;
    }
    const glm::vec4& StartColor() const { return _startColor; }
    const glm::vec4& EndColor() const { return _endColor; }
    void SetColors(const glm::vec4& start, const glm::vec4& end)
    {
        _startColor = start;
        _endColor = end;
    }

    /// Forgets every point.
    void Clear() { _count = 0; }
    int PointCount() const { return _count; }
    /// Point i, oldest first.
    glm::vec3 Point(int i) const { return _points[Index(i)].position; }
    /// Age in seconds of point i, oldest first.
    float PointAge(int i) const;

    void OnEnabled() override;
    void OnAfterUpdate() override;

private:
    struct TrailPoint
    {
        glm::vec3 position{0.0f};
        double time = 0.0;
    };
    std::size_t Index(int i) const { return static_cast<std::size_t>((_first + i) % kMaxPoints); }

    float _time = 1.0f;
    float _minVertexDistance = 0.1f;
    bool _emitting = true;
    float _startWidth = 0.3f;
    float _endWidth = 0.0f;
    glm::vec4 _startColor{1.0f};
    glm::vec4 _endColor{1.0f, 1.0f, 1.0f, 0.0f};
    std::array<TrailPoint, kMaxPoints> _points{};
    int _first = 0;
    int _count = 0;
};

} // namespace Orvel

#include "engine/render/TrailRenderer.h"

#include "engine/render/DrawPoses.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace Orvel
{

ORVEL_REGISTER_TYPE(TrailRenderer, Renderer)
{
    type.Field("_time", &TrailRenderer::_time)
        .Field("_minVertexDistance", &TrailRenderer::_minVertexDistance)
        .Field("_emitting", &TrailRenderer::_emitting)
        .Field("_startWidth", &TrailRenderer::_startWidth)
        .Field("_endWidth", &TrailRenderer::_endWidth)
        .Field("_startColor", &TrailRenderer::_startColor)
        .Field("_endColor", &TrailRenderer::_endColor);
}

float TrailRenderer::PointAge(int i) const
{
    return static_cast<float>(Time::time() - _points[Index(i)].time);
}

void TrailRenderer::OnEnabled()
{
    // A trail switched back on starts where the object is now, not where it was switched off.
    Clear();
    Renderer::OnEnabled();
}

void TrailRenderer::OnAfterUpdate()
{
    const double now = Time::time();
    while (_count > 0 && now - _points[Index(0)].time > static_cast<double>(_time))
    {
        _first = (_first + 1) % kMaxPoints;
        --_count;
    }
    if (!_emitting)
        return;
    // Where the object is drawn, so that the trail meets it.
    const glm::vec3 position = DrawPoses::Position(transform());
    if (_count > 0)
    {
        const glm::vec3 last = _points[Index(_count - 1)].position;
        if (glm::length(position - last) < _minVertexDistance)
            return;
    }
    if (_count == kMaxPoints)
    {
        _first = (_first + 1) % kMaxPoints;
        --_count;
    }
    _points[Index(_count)] = {position, now};
    ++_count;
}

} // namespace Orvel

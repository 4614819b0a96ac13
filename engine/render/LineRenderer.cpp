/*
 * Stores the ribbon's points and look, and converts points to world space on request. Indices and
 * counts are checked while still signed, before the cast to an unsigned size. A bad one is logged
 * and changes nothing.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

#include <string>

namespace Orvel
{

ORVEL_REGISTER_TYPE(LineRenderer, Renderer)
{
    type.Field("_positions", &LineRenderer::_positions)
        .Field("_useWorldSpace", &LineRenderer::_useWorldSpace)
        .Field("_loop", &LineRenderer::_loop)
        .Field("_startWidth", &LineRenderer::_startWidth)
        .Field("_endWidth", &LineRenderer::_endWidth)
        .Field("_startColor", &LineRenderer::_startColor)
        .Field("_endColor", &LineRenderer::_endColor);
}

bool LineRenderer::SetPositionCount(int count)
{
    if (count < 0)
    {
        LogError("LineRenderer: '" + Name() + "' cannot have " + std::to_string(count) + " points");
        return false;
    }
    // Growing keeps the existing points and adds zeros; shrinking drops points from the end. Going
    // from 2 to 4 leaves points 0 and 1 as they were.
    _positions.resize(static_cast<std::size_t>(count), glm::vec3(0.0f));
    return true;
}

bool LineRenderer::SetPosition(int index, const glm::vec3& position)
{
    if (index < 0 || index >= PositionCount())
    {
        LogError("LineRenderer: '" + Name() + "' has no point " + std::to_string(index) + " (it has " +
                 std::to_string(PositionCount()) + ")");
        return false;
    }
    _positions[static_cast<std::size_t>(index)] = position;
    return true;
}

glm::vec3 LineRenderer::GetPosition(int index) const
{
    if (index < 0 || index >= PositionCount())
    {
        LogError("LineRenderer: '" + Name() + "' has no point " + std::to_string(index));
        return glm::vec3(0.0f);
    }
    return _positions[static_cast<std::size_t>(index)];
}

glm::vec3 LineRenderer::WorldPosition(int index) const
{
    // A bad index yields zero here, which in object space is still transformed and so comes out as
    // the object's own origin rather than the world's.
    const glm::vec3 p = GetPosition(index);
    return _useWorldSpace ? p : transform().TransformPoint(p);
}

} // namespace Orvel

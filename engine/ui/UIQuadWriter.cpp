/*
 * Turns local rectangles into screen quads and appends them to a draw list. The simpler AddRect
 * spreads a uv rectangle over four corners and passes it on with the graphic's colour, and the
 * other one projects, clips and stores the quad. The list and the projection are held by
 * reference, so both must outlive the writer.
 */
#include "engine/ui/UIQuadWriter.h"

#include "engine/ui/UIWalker.h"

namespace Orvel
{

UIQuadWriter::UIQuadWriter(UIDrawList& list, const UIProjection& projection, const glm::mat4& localToWorld,
                           const glm::vec4& colour, const UINodeState& state, float pixelsPerUnit)
    : _list(list), _projection(projection), _origin(localToWorld[3]), _axisX(localToWorld[0]),
      _axisY(localToWorld[1]), _colour(colour), _clipped(state.clipped), _clip(state.clip),
      _pixelsPerUnit(pixelsPerUnit)
{
}

void UIQuadWriter::AddRect(const UIBounds& local, const UIBounds& uv, std::uint32_t texture)
{
    const glm::vec2 corners[4] = {{uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()},
                                  {uv.xMax(), uv.yMin()}};
    AddRect(local, corners, texture, _colour);
}

void UIQuadWriter::AddRect(const UIBounds& local, const glm::vec2 uv[4], std::uint32_t texture,
                           const glm::vec4& colour)
{
    if (local.IsEmpty() || colour.a <= 0.0f)
        return;
    // Each corner is origin + x * axisX + y * axisY, which equals the full matrix product because
    // local z is 0.
    const glm::vec3 left = _origin + _axisX * local.xMin(), right = _origin + _axisX * local.xMax();
    const glm::vec3 bottom = _axisY * local.yMin(), top = _axisY * local.yMax();
    const glm::vec3 corners[4] = {left + bottom, left + top, right + top, right + bottom};
    UIQuad quad;
    glm::vec2 lo(0.0f), hi(0.0f);
    for (int i = 0; i < 4; ++i)
    {
        quad.position[i] = _projection.WorldToScreen(corners[i]);
        quad.uv[i] = uv[i];
        lo = i == 0 ? quad.position[i] : glm::min(lo, quad.position[i]);
        hi = i == 0 ? quad.position[i] : glm::max(hi, quad.position[i]);
    }
    // Drops a quad only when its screen bounds lie wholly outside the clip. One that overlaps or
    // just touches the edge is kept whole and carries the clip rectangle along with it.
    if (_clipped && (_clip.IsEmpty() || hi.x < _clip.xMin() || lo.x > _clip.xMax() || hi.y < _clip.yMin() ||
                     lo.y > _clip.yMax()))
        return;
    quad.colour = colour;
    quad.texture = texture;
    quad.clipped = _clipped;
    quad.clip = _clip;
    _list.Add(quad);
    ++_written;
}

} // namespace Orvel

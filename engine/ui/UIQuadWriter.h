#pragma once
// Hands a graphic's quads to the frame's draw list: corners in the graphic's local space are carried to
// the screen through the object's transform and the canvas's projection, with the graphic's final
// colour (its colour, its control's tint and the group alpha) and the clip rectangle handed down.

#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIProjection.h"

#include <glm/glm.hpp>

namespace Orvel
{
struct UINodeState;

class UIQuadWriter
{
public:
    UIQuadWriter(UIDrawList& list, const UIProjection& projection, const glm::mat4& localToWorld,
                 const glm::vec4& colour, const UINodeState& state, float pixelsPerUnit);

    /// The graphic's final colour.
    const glm::vec4& Colour() const { return _colour; }
    /// Screen pixels per canvas unit of the canvas being drawn.
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    /// A local rectangle with the matching part of a texture (uv from the bottom-left, 0..1).
    void AddRect(const UIBounds& local, const UIBounds& uv, std::uint32_t texture);
    /// A local rectangle with texture coordinates given per corner (bottom-left, top-left, top-right,
    /// bottom-right) and its own colour.
    void AddRect(const UIBounds& local, const glm::vec2 uv[4], std::uint32_t texture, const glm::vec4& colour);
    /// Quads written so far (skipped ones, wholly outside the clip, are not counted).
    int Written() const { return _written; }

private:
    UIDrawList& _list;
    const UIProjection& _projection;
    // The local plane's origin and x and y axes in world space (local z is 0 for every corner).
    glm::vec3 _origin, _axisX, _axisY;
    glm::vec4 _colour;
    bool _clipped;
    UIBounds _clip;
    float _pixelsPerUnit;
    int _written = 0;
};

} // namespace Orvel

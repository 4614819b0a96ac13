/*
 * Maps points and directions between a 2D frame and its surroundings. The rotation and mirroring
 * setters go through UpdateAxes, because the mapping methods read the stored axes and not the
 * angle. An unrotated, unmirrored frame skips the axes altogether, so a default-made one, whose
 * axes are zero, still maps by its position alone.
 */
#include "core/math/Transform2d.h"

#include "core/math/VectorText.h"

#include <cmath>
#include <cstdio>

const Transform2d& Transform2d::_identity()
{
    static const Transform2d identity{glm::vec2(0.0f), 0.0f};
    return identity;
}

Transform2d::Transform2d(const glm::vec2& position, float rotation) : _position(position), _rotation(rotation)
{
    UpdateAxes();
}

void Transform2d::Rotation(float value)
{
    _rotation = value;
    UpdateAxes();
}

void Transform2d::IsRightHanded(bool value)
{
    _isRightHanded = value;
    UpdateAxes();
}

void Transform2d::IsRotated(bool value)
{
    if (!value)
        Rotation(0.0f);
}

glm::vec2 Transform2d::operator[](int i) const
{
    switch (i)
    {
    case 0:
        return _xaxis;
    case 1:
        return _yaxis;
    default:
        return glm::vec2(0.0f);
    }
}

float Transform2d::operator()(int i, int j) const
{
    if (j < 0 || j > 1)
        return 0.0f;
    return (*this)[i][j];
}

void Transform2d::SetIdentity()
{
    _position = glm::vec2(0.0f);
    Rotation(0.0f);
}

glm::vec2 Transform2d::TransformPoint(const glm::vec2& p) const
{
    if (IsPlain())
        return _position + p;
    return _position + p.x * _xaxis + p.y * _yaxis;
}

glm::vec2 Transform2d::TransformDirection(const glm::vec2& d) const
{
    if (IsPlain())
        return d;
    return d.x * _xaxis + d.y * _yaxis;
}

glm::vec2 Transform2d::InverseTransformPoint(const glm::vec2& p) const
{
    if (IsPlain())
        return p - _position;
    // The axes are perpendicular and of unit length, so the transposed pair undoes them without a
    // division. With position (5, 0), rotation 0 and mirroring, (2, 3) maps to (3, 3); on the way
    // back the offset (-2, 3) gives (2, 3).
    return (p.x - _position.x) * _transposedXaxis() + (p.y - _position.y) * _transposedYaxis();
}

glm::vec2 Transform2d::InverseTransformDirection(const glm::vec2& d) const
{
    if (IsPlain())
        return d;
    return d.x * _transposedXaxis() + d.y * _transposedYaxis();
}

void Transform2d::UpdateAxes()
{
    const float c = std::cos(_rotation);
    const float s = std::sin(_rotation);
    _xaxis = {c, s};
    _yaxis = {-s, c};
    // Mirroring flips the x component of both axes: at rotation 0 they become (-1, 0) and (0, 1).
    if (_isRightHanded)
    {
        _xaxis.x = -c;
        _yaxis.x = s;
    }
}

std::string Transform2d::ToString() const
{
    char rotation[32];
    std::snprintf(rotation, sizeof rotation, "%.2f", static_cast<double>(_rotation));
    return "[" + KorvaEngine::ToString(_position) + "," + rotation + "]";
}

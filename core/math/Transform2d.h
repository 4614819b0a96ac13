#pragma once
// A 2D transform held by value: a position, a rotation in radians and an optional mirrored frame, with the
// rotated axes kept beside them. Default-made it is all zeros; Identity() gives the prepared identity.

#include <glm/vec2.hpp>

#include <string>

class Transform2d
{
public:
    Transform2d() = default;
    Transform2d(const glm::vec2& position, float rotation);
    /// A copy of the transform at the origin with rotation 0, not mirrored.
    static Transform2d Identity() { return _identity(); }

    // --- Placement ---

    const glm::vec2& Position() const { return _position; }
    void Position(const glm::vec2& value) { _position = value; }
    float Rotation() const { return _rotation; }
    /// Sets the rotation (radians) and recomputes the axes.
    void Rotation(float value);
    bool IsRightHanded() const { return _isRightHanded; }
    /// Mirrors the frame (or not) and recomputes the axes.
    void IsRightHanded(bool value);
    void _setIsRightHanded(bool value) { IsRightHanded(value); }
    bool IsRotated() const { return _rotation != 0.0f; }
    /// false sets the rotation to 0 and recomputes the axes; true does nothing.
    void IsRotated(bool value);
    /// The x axis, or its opposite when mirrored.
    glm::vec2 Right() const { return _isRightHanded ? -_xaxis : _xaxis; }
    glm::vec2 Left() const { return _isRightHanded ? _xaxis : -_xaxis; }
    const glm::vec2& Up() const { return _yaxis; }
    glm::vec2 _transposedXaxis() const { return {_xaxis.x, _yaxis.x}; }
    glm::vec2 _transposedYaxis() const { return {_xaxis.y, _yaxis.y}; }
    /// Axis i (0 x, 1 y); the zero vector for any other i.
    glm::vec2 operator[](int i) const;
    /// Component j (0..1) of axis i; 0 outside those ranges.
    float operator()(int i, int j) const;

    // --- Mapping ---

    /// Position zero and rotation 0 (the mirroring is kept).
    void SetIdentity();
    glm::vec2 TransformPoint(const glm::vec2& p) const;
    glm::vec2 TransformDirection(const glm::vec2& d) const;
    glm::vec2 InverseTransformPoint(const glm::vec2& p) const;
    glm::vec2 InverseTransformDirection(const glm::vec2& d) const;
    /// Recomputes the axes from the rotation and the mirroring.
    void UpdateAxes();
    /// "[position,rotation]".
    std::string ToString() const;

private:
    bool IsPlain() const { return _rotation == 0.0f && !_isRightHanded; }

    /// Built on first use, so it is ready whichever file's start-up code asks first.
    static const Transform2d& _identity();

    glm::vec2 _xaxis{0.0f};
    glm::vec2 _yaxis{0.0f};
    glm::vec2 _position{0.0f};
    float _rotation = 0.0f;
    bool _isRightHanded = false;
};

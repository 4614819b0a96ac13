/*
 * Pairs a position with a rotation, taken from given values or read from a scene transform at
 * construction.
 */
#include "core/math/SimpleTransform.h"

#include "core/math/VectorText.h"
#include "engine/scene/Transform.h"

SimpleTransform::SimpleTransform(const glm::vec3& position, const glm::quat& rotation)
    : _position(position), _rotation(rotation)
{
}

SimpleTransform::SimpleTransform(const Orvel::Transform& transform)
    : _position(transform.Position()), _rotation(transform.Rotation())
{
}

void SimpleTransform::SetIdentity()
{
    _position = glm::vec3(0.0f);
    _rotation.SetIdentity();
}

// Lists the three axes first and the position last.
std::string SimpleTransform::ToString() const
{
    return "[" + KorvaEngine::ToString(right()) + "," + KorvaEngine::ToString(up()) + "," +
           KorvaEngine::ToString(forward()) + "," + KorvaEngine::ToString(_position) + "]";
}

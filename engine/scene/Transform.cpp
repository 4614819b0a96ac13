/*
 * Stores position, rotation and scale relative to the parent and derives world values from them
 * through the parent chain. World setters convert their argument into the parent's space and store
 * it as a local value. A change of a local value or of the parent runs MarkDirty down the subtree,
 * and LocalToWorld rebuilds its cached matrix on the next read. These walks recurse through the
 * children, so SetParent must keep the hierarchy free of cycles.
 */
#include "engine/scene/Transform.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace Orvel
{
namespace
{
glm::quat FromEulerDegrees(const glm::vec3& degrees)
{
    const glm::vec3 r = glm::radians(degrees);
    // Applied about z first, then x, then y (yaw last), in world-fixed terms.
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

// The matrix is indexed [column][row]. For y * x * z, m[2][1] is -sin(x), and y and z come from
// entries that share the factor cos(x). x lands in -90..90, so (100, 0, 0) comes back as the
// equivalent (80, 180, 180).
glm::vec3 ToEulerDegrees(const glm::quat& q)
{
    // Inverse of FromEulerDegrees (y * x * z order).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can push the entry just past 1, where asin would give NaN.
    float x = std::asin(std::clamp(-m[2][1], -1.0f, 1.0f));
    float y, z;
    if (std::abs(m[2][1]) < 0.9999f)
    {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    else
    {
        // Near x = 90 or -90, y and z turn about the same axis, so z is set to 0 and y takes the
        // whole turn: (90, 30, 10) reads back as (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i)
        if (d[i] < 0.0f)
            d[i] += 360.0f;
    return d;
}
} // namespace

// Doesn't stop at a child that is already dirty, because its version must still rise with each
// change.
void Transform::MarkDirty()
{
    ++_version;
    _dirty = true;
    for (Transform* child : _children)
        child->MarkDirty();
}

void Transform::MarkHierarchyChanged()
{
    ++_hierarchyVersion;
    for (Transform* child : _children)
        child->MarkHierarchyChanged();
}

void Transform::SetLocalPosition(const glm::vec3& position)
{
    _localPosition = position;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& rotation)
{
    _localRotation = glm::normalize(rotation);
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& scale)
{
    _localScale = scale;
    MarkDirty();
}

glm::vec3 Transform::LocalEulerAngles() const
{
    return ToEulerDegrees(_localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees)
{
    SetLocalRotation(FromEulerDegrees(degrees));
}

// Refreshes dirty ancestors on the way, so a clean transform never sits under a dirty one. The
// returned reference points at the cache, which a later call may overwrite.
const glm::mat4& Transform::LocalToWorld() const
{
    if (_dirty)
    {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                          glm::scale(glm::mat4(1.0f), _localScale);
        _localToWorld = _parent ? _parent->LocalToWorld() * local : local;
        _dirty = false;
    }
    return _localToWorld;
}

glm::vec3 Transform::Position() const
{
    if (!_parent)
        return _localPosition;
    return glm::vec3(LocalToWorld()[3]);
}

// Multiplies quaternions up the chain instead of reading the matrix, whose axes also carry scale.
glm::quat Transform::Rotation() const
{
    return _parent ? glm::normalize(_parent->Rotation() * _localRotation) : _localRotation;
}

glm::vec3 Transform::LossyScale() const
{
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

void Transform::SetPosition(const glm::vec3& position)
{
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const glm::quat& rotation)
{
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation)
{
    // Both conversions depend only on the parent, and the fields are written directly so that
    // MarkDirty runs once.
    if (_parent)
    {
        _localPosition = _parent->InverseTransformPoint(position);
        _localRotation = glm::normalize(glm::inverse(_parent->Rotation()) * rotation);
    }
    else
    {
        _localPosition = position;
        _localRotation = glm::normalize(rotation);
    }
    MarkDirty();
}

glm::vec3 Transform::EulerAngles() const
{
    return ToEulerDegrees(Rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees)
{
    SetRotation(FromEulerDegrees(degrees));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const
{
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const
{
    return glm::vec3(glm::inverse(LocalToWorld()) * glm::vec4(world, 1.0f));
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees)
{
    if (glm::length(axis) <= 0.0f)
        return;
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Moving leaves the rotation alone, so the next line still reads the old one. About the
    // origin, 90 degrees around y takes (1, 0, 0) to (0, 0, -1).
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp)
{
    const glm::vec3 direction = worldTarget - Position();
    if (glm::length(direction) <= 1e-6f)
        return;
    // The left-handed form points +z at the target, matching Forward().
    SetRotation(glm::quatLookAtLH(glm::normalize(direction), worldUp));
}

bool Transform::SetParent(Transform* parent, bool keepWorld)
{
    if (parent == _parent)
        return true;
    if (parent && (parent == this || parent->IsChildOf(this)))
    {
        LogError("Transform: cannot parent '" + _owner->Name() + "' under itself or its descendant");
        return false;
    }
    // Read while the old parent is still linked; after the relink these would be computed against
    // the new one.
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    const glm::vec3 worldScale = LossyScale();
    if (_parent)
    {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    _parent = parent;
    if (_parent)
        _parent->_children.push_back(this);
    if (keepWorld)
    {
        const glm::vec3 parentScale = _parent ? _parent->LossyScale() : glm::vec3(1.0f);
        _localPosition = _parent ? _parent->InverseTransformPoint(worldPosition) : worldPosition;
        _localRotation =
            _parent ? glm::normalize(glm::inverse(_parent->Rotation()) * worldRotation) : worldRotation;
        // World scale 6 under parent scale 2 gives 3. A zero parent component can't be divided by,
        // so the world value is stored as it is.
        for (int i = 0; i < 3; ++i)
            _localScale[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
    }
    MarkDirty();
    MarkHierarchyChanged();
    _owner->OnParentChanged();
    return true;
}

Transform* Transform::FindChild(const std::string& name) const
{
    for (Transform* child : _children)
        if (child->_owner->Name() == name)
            return child;
    return nullptr;
}

Transform* Transform::Root()
{
    Transform* t = this;
    while (t->_parent)
        t = t->_parent;
    return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const
{
    for (const Transform* t = _parent; t; t = t->_parent)
        if (t == ancestor)
            return true;
    return false;
}

int Transform::SiblingIndex() const
{
    if (!_parent)
        return 0;
    const auto& siblings = _parent->_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index)
{
    if (!_parent)
        return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The index counts places with this transform already taken out: moving A to 2 in [A, B, C]
    // gives [B, C, A], and 9 is clamped to the same place.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

} // namespace Orvel

#pragma once
// Position, rotation and scale of a game object relative to its parent, and the parent/child links of
// the hierarchy. Owned by its game object; world values are cached and recomputed when a local value
// of the transform or of an ancestor changes.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

namespace Orvel
{
class GameObject;

class Transform
{
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *_owner; }

    // Local values, relative to the parent.
    const glm::vec3& LocalPosition() const { return _localPosition; }
    const glm::quat& LocalRotation() const { return _localRotation; }
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const glm::vec3& position);
    void SetLocalRotation(const glm::quat& rotation);
    void SetLocalScale(const glm::vec3& scale);
    /// Local rotation as Euler angles in degrees (x, y, z applied in the order z, x, y).
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World values.
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    /// The product of the local scales up the hierarchy (exact for unrotated or uniform scales).
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& position);
    void SetRotation(const glm::quat& rotation);
    /// Sets the world position and rotation together (one change of Version()).
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }

    // Directions in world space.
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

    void Translate(const glm::vec3& worldOffset) { SetPosition(Position() + worldOffset); }
    /// Rotates about a world axis through a world point, by degrees.
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    // Hierarchy.
    Transform* Parent() const { return _parent; }
    /// Re-parents; with keepWorld the world position/rotation/scale stay as they were. A parent that is
    /// this transform or one of its descendants is refused (error line, nothing changes).
    bool SetParent(Transform* parent, bool keepWorld = true);
    const std::vector<Transform*>& Children() const { return _children; }
    std::size_t ChildCount() const { return _children.size(); }
    Transform* Child(std::size_t index) const
    {
        return index < _children.size() ? _children[index] : nullptr;
    }
    /// The first direct child with this name, or null.
    Transform* FindChild(const std::string& name) const;
    Transform* Root();
    bool IsChildOf(const Transform* ancestor) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);

    /// Raised-on-change counter: increases whenever this transform's world values may have changed.
    unsigned Version() const { return _version; }
    /// Increases whenever this transform or one of its ancestors gets a new parent.
    unsigned HierarchyVersion() const { return _hierarchyVersion; }

private:
    void MarkDirty();
    void MarkHierarchyChanged();

    GameObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    mutable glm::mat4 _localToWorld{1.0f};
    mutable bool _dirty = true;
    unsigned _version = 0;
    unsigned _hierarchyVersion = 0;
};

} // namespace Orvel

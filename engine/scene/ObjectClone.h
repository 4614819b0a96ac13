#pragma once
// Copies of live scene objects: the object and its descendants, with their names, tags, layers, active
// flags, local transforms and components, and every registered field at its current value (read and
// written through the type registry, as scene files are). A reference to an object inside the copied
// hierarchy points at its counterpart in the copy; one to anything else keeps pointing where it did.
// Hooks run as for a template instance: once every field of the copy is set.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Orvel
{
class GameObject;
class Scene;
class Transform;

/// A copy of source under parent (a root when null) at the source's local position and rotation; null,
/// with one error line naming the object, the component and the field, when a field cannot be copied.
/// Components of unregistered types are left out with one warning.
GameObject* CloneObject(Scene& scene, const GameObject& source, Transform* parent = nullptr);
/// As above, at the given local position and rotation.
GameObject* CloneObject(Scene& scene, const GameObject& source, const glm::vec3& position,
                        const glm::quat& rotation, Transform* parent = nullptr);

} // namespace Orvel

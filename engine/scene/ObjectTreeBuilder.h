#pragma once
// Builds the objects of one scene file (or one template instance) from their compiled descriptions: each
// top-level object with its children and components is created staged (no hook runs), and the field
// values are gathered and set together once every object exists, so references may point forward.
// Used by Scene (templates and whole files at once) and SceneBuild (a file over several frames).
//
// What it built is held through handles: an object destroyed by someone else between two calls is
// noticed when the fields are set, and the build then fails with one error line.

#include "engine/assets/ObjectSpec.h"
#include "engine/scene/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvel
{
class Component;
class GameObject;
class Scene;

class ObjectTreeBuilder
{
public:
    ObjectTreeBuilder(Scene& scene, std::string fileName);
    ~ObjectTreeBuilder();
    ObjectTreeBuilder(const ObjectTreeBuilder&) = delete;
    ObjectTreeBuilder& operator=(const ObjectTreeBuilder&) = delete;

    /// Builds one top-level object of the file, staged. The description must outlive the builder.
    GameObject* BuildRoot(const ObjectSpec& description);
    /// Sets every gathered field value; false with one error line naming the file, the object path and
    /// the field (nothing is destroyed; the caller decides) on the first value that cannot be set, or
    /// when an object built earlier is gone.
    bool SetFields();
    /// Destroys, at once, every top-level object built that still exists.
    void DestroyBuilt();

    /// The top-level objects built, in order (entries read as none once destroyed).
    const std::vector<Ref<GameObject>>& Roots() const { return _roots; }
    /// Every object created (template instances' inner objects included), in creation order.
    const std::vector<Ref<GameObject>>& Created() const { return _created; }
    std::size_t RootCount() const { return _roots.size(); }

private:
    class PathScope;
    struct PendingField;

    GameObject* BuildTree(const ObjectSpec& desc, Transform* parent, PathScope& scope,
                          const std::string& parentPath);
    void AddComponents(GameObject& object, const std::vector<ComponentSpec>& descs, PathScope& scope,
                       const std::string& path);

    Scene& _scene;
    std::vector<std::unique_ptr<PathScope>> _scopes;
    std::vector<PendingField> _fields;
    std::vector<Ref<GameObject>> _roots;
    std::vector<Ref<GameObject>> _created;
};
} // namespace Orvel

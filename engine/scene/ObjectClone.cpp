/*
 * Duplicates a live object tree in two passes. CopyTree first creates the staged objects and
 * components, filling the CloneContext with entries from source path to copy and listing the
 * component pairs. CopyFields then moves the values across type by type, with the context turning
 * paths back into objects, which works only once all copies are registered. CloneObject places and
 * parents the root last and activates the whole list in one call.
 */
#include "engine/scene/ObjectClone.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Orvel
{
namespace
{
constexpr const char* LOG_TAG = "[ObjectClone] ";

// Walks from the object up to its root, putting each name in front: Gun under Player gives "/Gun",
// then "/Player/Gun".
std::string AbsolutePath(const GameObject& object)
{
    std::string path;
    for (const Transform* t = &object.transform(); t; t = t->Parent())
        path = "/" + t->gameObject().Name() + path;
    return path;
}

/// Resolves the paths that reference fields encode (absolute scene paths): objects of the copied
/// hierarchy map to their copies, anything else is looked up in the scene as a file reference would be.
class CloneContext final : public LoadContext
{
public:
    CloneContext(Scene& scene, std::string sourceName) : _scene(scene), _name(std::move(sourceName)) {}

    void Add(std::string sourcePath, GameObject* copy) { _copies.emplace(std::move(sourcePath), copy); }

    // Copies are tried first, so a path inside the source tree leads to the copy and not the
    // original. Otherwise only absolute paths resolve: "/A" asks FindRoot for "A", "/A/B" asks
    // Find for "A/B", and an empty or relative path gives null.
    GameObject* ResolveObject(const std::string& path) override
    {
        if (auto it = _copies.find(path); it != _copies.end())
            return it->second;
        if (path.empty() || path[0] != '/')
            return nullptr;
        const std::string rest = path.substr(1);
        return rest.find('/') == std::string::npos ? _scene.FindRoot(rest) : _scene.Find(rest);
    }

    const std::string& FileName() const override { return _name; }

private:
    Scene& _scene;
    std::string _name;
    std::multimap<std::string, GameObject*> _copies; // the first object of a path wins, as in files
};

struct ComponentPair
{
    const Component* source;
    Component* copy;
    std::string objectPath;
};

// Adds an object before its children, so created lists parents first. The out lists are shared
// through the recursion, and only the outermost call's return value, the root, is used.
GameObject* CopyTree(Scene& scene, const GameObject& source, Transform* parent, CloneContext& context,
                     std::vector<GameObject*>& created, std::vector<ComponentPair>& components)
{
    GameObject* copy = scene.CreateStaged(source.Name());
    created.push_back(copy);
    copy->SetTag(source.Tag());
    copy->SetLayer(source.Layer());
    copy->SetActive(source.ActiveSelf());
    if (parent)
        copy->transform().SetParent(parent, false);
    copy->transform().SetLocalPosition(source.transform().LocalPosition());
    copy->transform().SetLocalRotation(source.transform().LocalRotation());
    copy->transform().SetLocalScale(source.transform().LocalScale());
    const std::string path = AbsolutePath(source);
    context.Add(path, copy);
    for (const auto& component : source.Components())
    {
        const TypeInfo* type = component->Type();
        if (!type || !type->createComponent)
        {
            LogWarning(std::string(LOG_TAG) + "object '" + path +
                       "': a component of an unregistered type is not copied");
            continue;
        }
        // A null result leaves no pair behind, so CopyFields does not see that component.
        if (Component* added = copy->AddComponent(*type))
        {
            added->SetEnabled(component->Enabled());
            components.push_back({component.get(), added, path});
        }
    }
    for (const Transform* child : source.transform().Children())
        CopyTree(scene, child->gameObject(), &copy->transform(), context, created, components);
    return copy;
}

/// Copies every registered field of the component, the root type's first.
bool CopyFields(const ComponentPair& pair, CloneContext& context)
{
    // Base types are inserted in front: C deriving from B deriving from A is visited as A, B, C.
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = pair.source->Type(); t; t = t->Base())
        chain.insert(chain.begin(), t);
    for (const TypeInfo* owner : chain)
    {
        if (!owner->fromComponent)
            continue;
        // Each type in the chain converts the component to the pointer its own accessors expect.
        // The source side is passed only to get, despite the const_cast.
        const void* from = owner->fromComponent(const_cast<Component*>(pair.source));
        void* to = owner->fromComponent(pair.copy);
        for (const FieldInfo& field : owner->fields)
        {
            if (!field.get || !field.set)
                continue;
            std::string why;
            if (field.set(to, field.get(from), context, why))
                continue;
            // The test compares the exact text left by the field's setter, so rewording that
            // message would make such properties abort the copy.
            if (field.isProperty && why == "read-only")
                continue; // a read-only property is the object's own business
            LogError(std::string(LOG_TAG) + "object '" + pair.objectPath + "' component '" +
                     pair.source->Type()->name + "' field '" + field.name + "': " + why);
            return false;
        }
    }
    return true;
}
} // namespace

GameObject* CloneObject(Scene& scene, const GameObject& source, const glm::vec3& position,
                        const glm::quat& rotation, Transform* parent)
{
    if (source.IsDestroying())
    {
        LogError(std::string(LOG_TAG) + "object '" + AbsolutePath(source) +
                 "' is being destroyed and cannot be copied");
        return nullptr;
    }
    CloneContext context(scene, AbsolutePath(source));
    std::vector<GameObject*> created;
    std::vector<ComponentPair> components;
    // Built without a parent so that nothing initialises before every field is set.
    GameObject* root = CopyTree(scene, source, nullptr, context, created, components);
    for (const ComponentPair& pair : components)
        if (!CopyFields(pair, context))
        {
            // One failed field discards the whole copy; destroying the root takes its descendants
            // with it.
            scene.DestroyImmediate(root);
            return nullptr;
        }
    // Replaces the placement CopyTree took from the source; the scale stays as copied.
    root->transform().SetLocalPosition(position);
    root->transform().SetLocalRotation(rotation);
    if (parent)
        root->transform().SetParent(parent, false);
    scene.Activate(created);
    return root;
}

GameObject* CloneObject(Scene& scene, const GameObject& source, Transform* parent)
{
    return CloneObject(scene, source, source.transform().LocalPosition(), source.transform().LocalRotation(),
                       parent);
}

} // namespace Orvel

/*
 * Turns object descriptions into staged objects and assigns their field values in a separate,
 * later step. BuildRoot recurses through BuildTree, which creates objects, registers their paths
 * in a PathScope and queues field values in _fields. SetFields then applies the queue in order,
 * each value resolving its references through the scope it was queued with. Callers run SetFields
 * after the roots are built, or DestroyBuilt to drop everything; activating the created objects is
 * left to them.
 */
#include "engine/scene/ObjectTreeBuilder.h"

#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"

#include <map>

namespace Orvel
{
/// Object paths of one file (or one template instance): names joined by "/" from the scope's roots.
class ObjectTreeBuilder::PathScope final : public LoadContext
{
public:
    // A null top makes the scope its own top. Both scopes made in this file pass null, so a path
    // starting with "/" is searched in the scope itself before the scene.
    PathScope(Scene& scene, std::string fileName, PathScope* top)
        : _scene(scene), _fileName(std::move(fileName)), _top(top ? top : this)
    {
    }

    void Add(const std::string& path, GameObject* object) { _paths.emplace(path, Ref<GameObject>(object)); }

    GameObject* ResolveObject(const std::string& path) override
    {
        // "/Hud/Bar" is looked up as "Hud/Bar", the form Add stores, then in the scene; a path
        // without the slash stays within this scope and gives null when unknown.
        if (!path.empty() && path[0] == '/')
        {
            const std::string rest = path.substr(1);
            if (auto it = _top->_paths.find(rest); it != _top->_paths.end())
                return it->second.Get();
            // References reach inactive objects too (layers and screens wait inactive).
            return rest.find('/') == std::string::npos ? _scene.FindRoot(rest) : _scene.Find(rest);
        }
        auto it = _paths.find(path);
        return it == _paths.end() ? nullptr : it->second.Get();
    }

    const std::string& FileName() const override { return _fileName; }

private:
    Scene& _scene;
    std::string _fileName;
    PathScope* _top;
    std::multimap<std::string, Ref<GameObject>> _paths;
};

// One value waiting for SetFields. value points into the caller's description and scope into
// _scopes, so both must stay alive until the queue is cleared.
struct ObjectTreeBuilder::PendingField
{
    Ref<Component> component;
    const ComponentSpec::FieldValue* value = nullptr;
    PathScope* scope = nullptr;
    std::string objectPath;
};

ObjectTreeBuilder::ObjectTreeBuilder(Scene& scene, std::string fileName) : _scene(scene)
{
    _scopes.push_back(std::make_unique<PathScope>(scene, std::move(fileName), nullptr));
}

ObjectTreeBuilder::~ObjectTreeBuilder() = default;

GameObject* ObjectTreeBuilder::BuildRoot(const ObjectSpec& description)
{
    GameObject* root = BuildTree(description, nullptr, *_scopes.front(), "");
    _roots.emplace_back(root);
    return root;
}

void ObjectTreeBuilder::AddComponents(GameObject& object, const std::vector<ComponentSpec>& descs,
                                      PathScope& scope, const std::string& path)
{
    for (const ComponentSpec& desc : descs)
    {
        Component* component = object.AddComponent(*desc.type);
        if (!component)
            continue;
        component->SetEnabled(desc.enabled);
        for (const auto& field : desc.fields)
            _fields.push_back({Ref<Component>(component), &field, &scope, path});
    }
}

GameObject* ObjectTreeBuilder::BuildTree(const ObjectSpec& desc, Transform* parent, PathScope& scope,
                                         const std::string& parentPath)
{
    GameObject* object = nullptr;
    // A root "Hud" has an empty parent path and stays "Hud"; its child "Bar" becomes "Hud/Bar".
    const std::string path = parentPath.empty() ? desc.name : parentPath + "/" + desc.name;
    if (desc.templ)
    {
        // The template builds in its own path scope; this file's values are applied on top.
        _scopes.push_back(std::make_unique<PathScope>(_scene, desc.templ->Path(), nullptr));
        // The reference survives nested templates growing _scopes, because the vector moves only
        // the pointers and not the scopes.
        PathScope& inner = *_scopes.back();
        // Building the template now queues its field values before the overrides below, so the
        // overrides are set last and win.
        object = BuildTree(desc.templ->Root(), parent, inner, "");
        object->SetName(desc.name);
        object->SetTag(desc.tag);
        object->SetLayer(desc.layer);
        object->SetActive(desc.active);
        // Without a value in the description, the template's own transform part is kept.
        if (desc.hasPosition)
            object->transform().SetLocalPosition(desc.position);
        if (desc.hasRotation)
            object->transform().SetLocalRotation(desc.rotation);
        if (desc.hasScale)
            object->transform().SetLocalScale(desc.scale);
        for (const ComponentSpec& override : desc.overrides)
        {
            Component* target = nullptr;
            for (const auto& c : object->Components())
                if (c->Type() && c->Type()->IsA(*override.type))
                {
                    target = c.get();
                    break;
                }
            for (const auto& field : override.fields)
                _fields.push_back({Ref<Component>(target), &field, &scope, path});
        }
    }
    else
    {
        object = _scene.CreateStaged(desc.name);
        _created.emplace_back(object);
        object->SetTag(desc.tag);
        object->SetLayer(desc.layer);
        object->SetActive(desc.active);
        if (parent)
            object->transform().SetParent(parent, false);
        object->transform().SetLocalPosition(desc.position);
        object->transform().SetLocalRotation(desc.rotation);
        object->transform().SetLocalScale(desc.scale);
        AddComponents(*object, desc.components, scope, path);
    }
    // A template's root is thus registered twice: in its inner scope under the template's name for
    // it, and here under desc.name.
    scope.Add(path, object);
    for (const ObjectSpec& child : desc.children)
        BuildTree(child, &object->transform(), scope, path);
    return object;
}

bool ObjectTreeBuilder::SetFields()
{
    for (const PendingField& pending : _fields)
    {
        const auto& fv = *pending.value;
        Component* component = pending.component.Get();
        if (!component)
        {
            LogError(pending.scope->FileName() + ": object '" + pending.objectPath + "' component '" +
                     fv.owner->name + "' is gone: it was destroyed while the file was being built");
            return false;
        }
        std::string why;
        void* instance = fv.owner->fromComponent(component);
        if (!fv.field->set(instance, fv.value, *pending.scope, why))
        {
            LogError(pending.scope->FileName() + ": object '" + pending.objectPath + "' component '" +
                     component->Type()->name + "' field '" + fv.field->name + "': " + why);
            return false;
        }
    }
    // Reached only on full success; after a failure the queue remains until DestroyBuilt.
    _fields.clear();
    return true;
}

void ObjectTreeBuilder::DestroyBuilt()
{
    // Newest root first. Each handle is read again at its turn, since destroying one root can run
    // hooks that destroy another.
    for (auto it = _roots.rbegin(); it != _roots.rend(); ++it)
        if (GameObject* root = it->Get())
            _scene.DestroyImmediate(root);
    _roots.clear();
    _created.clear();
    _fields.clear();
}
} // namespace Orvel

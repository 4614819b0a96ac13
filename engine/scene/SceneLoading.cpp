// Templates and scene files: building objects from their specs, setting their fields, and loads.

#include "engine/scene/Scene.h"

#include "engine/assets/AssetPaths.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace Orvel
{
namespace
{
/// Object paths of one file (or one template instance): names joined by "/" from the scope's roots.
class PathScope final : public LoadContext
{
public:
    PathScope(Scene& scene, std::string fileName, PathScope* top)
        : _scene(scene), _fileName(std::move(fileName)), _top(top ? top : this)
    {
    }

    void Add(const std::string& path, GameObject* object) { _paths.emplace(path, object); }

    GameObject* ResolveObject(const std::string& path) override
    {
        if (!path.empty() && path[0] == '/')
        {
            const std::string rest = path.substr(1);
            if (auto it = _top->_paths.find(rest); it != _top->_paths.end())
                return it->second;
            // References reach inactive objects too (layers and screens wait inactive).
            return rest.find('/') == std::string::npos ? _scene.FindRoot(rest) : _scene.Find(rest);
        }
        auto it = _paths.find(path);
        return it == _paths.end() ? nullptr : it->second;
    }

    const std::string& FileName() const override { return _fileName; }

private:
    Scene& _scene;
    std::string _fileName;
    PathScope* _top;
    std::multimap<std::string, GameObject*> _paths;
};

struct PendingField
{
    Component* component;
    const ComponentSpec::FieldValue* value;
    PathScope* scope;
    std::string objectPath;
};

struct BuildState
{
    std::vector<std::unique_ptr<PathScope>> scopes;
    std::vector<PendingField> fields;
};

GameObject* BuildTree(Scene& scene, const ObjectSpec& desc, Transform* parent, PathScope& scope,
                      const std::string& parentPath, BuildState& state, std::vector<GameObject*>& created);

void AddComponents(GameObject& object, const std::vector<ComponentSpec>& descs, PathScope& scope,
                   const std::string& path, BuildState& state)
{
    for (const ComponentSpec& desc : descs)
    {
        Component* component = object.AddComponent(*desc.type);
        if (!component)
            continue;
        component->SetEnabled(desc.enabled);
        for (const auto& field : desc.fields)
            state.fields.push_back({component, &field, &scope, path});
    }
}

GameObject* BuildTree(Scene& scene, const ObjectSpec& desc, Transform* parent, PathScope& scope,
                      const std::string& parentPath, BuildState& state, std::vector<GameObject*>& created)
{
    GameObject* object = nullptr;
    const std::string path = parentPath.empty() ? desc.name : parentPath + "/" + desc.name;
    if (desc.templ)
    {
        // The template builds in its own path scope; this file's values are applied on top.
        state.scopes.push_back(std::make_unique<PathScope>(scene, desc.templ->Path(), nullptr));
        PathScope& inner = *state.scopes.back();
        object = BuildTree(scene, desc.templ->Root(), parent, inner, "", state, created);
        object->SetName(desc.name);
        object->SetTag(desc.tag);
        object->SetLayer(desc.layer);
        object->SetActive(desc.active);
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
                state.fields.push_back({target, &field, &scope, path});
        }
    }
    else
    {
        object = scene.CreateStaged(desc.name);
        created.push_back(object);
        object->SetTag(desc.tag);
        object->SetLayer(desc.layer);
        object->SetActive(desc.active);
        if (parent)
            object->transform().SetParent(parent, false);
        object->transform().SetLocalPosition(desc.position);
        object->transform().SetLocalRotation(desc.rotation);
        object->transform().SetLocalScale(desc.scale);
        AddComponents(*object, desc.components, scope, path, state);
    }
    scope.Add(path, object);
    for (const ObjectSpec& child : desc.children)
        BuildTree(scene, child, &object->transform(), scope, path, state, created);
    return object;
}
} // namespace

// ---------------------------------------------------------------------------------------------------------
// Building

bool Scene::BuildFromSpecs(const std::vector<const ObjectSpec*>& descs, const std::string& fileName,
                           std::vector<GameObject*>& roots, std::vector<GameObject*>& created)
{
    // Objects are built staged (no hooks run), every field is set, and on a failure what was built is
    // destroyed again; the hooks run when the caller activates them.
    BuildState state;
    state.scopes.push_back(std::make_unique<PathScope>(*this, fileName, nullptr));
    PathScope& top = *state.scopes.front();
    for (const ObjectSpec* desc : descs)
        roots.push_back(BuildTree(*this, *desc, nullptr, top, "", state, created));
    for (const PendingField& pending : state.fields)
    {
        std::string why;
        const auto& fv = *pending.value;
        void* instance = fv.owner->fromComponent(pending.component);
        if (!fv.field->set(instance, fv.value, *pending.scope, why))
        {
            LogError(pending.scope->FileName() + ": object '" + pending.objectPath + "' component '" +
                     pending.component->Type()->name + "' field '" + fv.field->name + "': " + why);
            for (auto it = roots.rbegin(); it != roots.rend(); ++it)
                DestroyImmediate(*it);
            roots.clear();
            created.clear();
            return false;
        }
    }
    return true;
}

GameObject* Scene::Instantiate(const TemplateRef& templ, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent)
{
    if (!templ)
    {
        LogError("Scene: Instantiate was given no template");
        return nullptr;
    }
    std::vector<GameObject*> roots;
    std::vector<GameObject*> created;
    // Built without a parent so that nothing initialises before every field is set.
    if (!BuildFromSpecs({&templ.asset->Root()}, templ.Path(), roots, created))
        return nullptr;
    GameObject* root = roots.front();
    root->transform().SetLocalPosition(position);
    root->transform().SetLocalRotation(rotation);
    if (parent)
        root->transform().SetParent(parent, false);
    const Ref<GameObject> result(root);
    Activate(created);
    return result.Get();
}

GameObject* Scene::Instantiate(const TemplateRef& templ, Transform* parent)
{
    if (!templ)
    {
        LogError("Scene: Instantiate was given no template");
        return nullptr;
    }
    return Instantiate(templ, templ.asset->Root().position, templ.asset->Root().rotation, parent);
}

// ---------------------------------------------------------------------------------------------------------
// Scene files

bool Scene::LoadFile(const std::string& assetPath, LoadMode mode)
{
    if (!AssetPaths::Exists(assetPath))
    {
        LogError(assetPath + ": scene file not found in the assets folder '" + AssetPaths::Root() + "'");
        return false;
    }
    const auto text = AssetPaths::ReadText(assetPath);
    if (!text)
        return false;
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded())
    {
        LogError(assetPath + ": not valid JSON");
        return false;
    }
    return LoadJson(json, assetPath, mode);
}

bool Scene::LoadJson(const nlohmann::json& json, const std::string& fileName, LoadMode mode)
{
    if (!json.is_object() || !json.contains("objects") || !json["objects"].is_array())
    {
        LogError(fileName + ": a scene file is an object with an \"objects\" array");
        return false;
    }
    std::vector<ObjectSpec> descs;
    descs.reserve(json["objects"].size());
    for (const auto& entry : json["objects"])
    {
        ObjectSpec desc;
        std::string err;
        if (!CompileObjectSpec(entry, "", desc, err))
        {
            LogError(fileName + ": " + err);
            return false;
        }
        descs.push_back(std::move(desc));
    }
    std::vector<const ObjectSpec*> pointers;
    for (const auto& desc : descs)
        pointers.push_back(&desc);

    std::vector<GameObject*> roots;
    std::vector<GameObject*> created;
    if (!BuildFromSpecs(pointers, fileName, roots, created))
        return false;
    PendingLoad load;
    load.mode = mode;
    load.sceneName = std::filesystem::path(fileName).stem().string();
    load.roots.assign(roots.begin(), roots.end());
    load.created.assign(created.begin(), created.end());
    // Replacing objects under running component code would free what that code runs in; a load that
    // comes after a waiting one waits too, so loads take effect in the order asked.
    const bool wait = (mode == LoadMode::Single && InHook()) || !_pendingLoads.empty();
    _pendingLoads.push_back(std::move(load));
    if (!wait)
        ApplyPendingLoads();
    return true;
}

void Scene::ReplaceObjects(const std::vector<GameObject*>& roots)
{
    // Objects still staged belong to loads that wait behind this one.
    std::vector<Ref<GameObject>> old;
    for (const auto& object : _objects)
        if (object && object->_initialised && !object->transform().Parent() && !object->_keepAcrossLoads &&
            std::find(roots.begin(), roots.end(), object.get()) == roots.end())
            old.emplace_back(object.get());
    for (auto& ref : old)
        if (GameObject* object = ref.Get())
            DestroyNow(object);
}

void Scene::ApplyPendingLoads()
{
    if (_applyingLoads)
        return;
    _applyingLoads = true;
    while (!_pendingLoads.empty())
    {
        PendingLoad load = std::move(_pendingLoads.front());
        _pendingLoads.erase(_pendingLoads.begin());
        std::vector<GameObject*> roots;
        for (auto& ref : load.roots)
            if (GameObject* root = ref.Get())
                roots.push_back(root);
        if (load.mode == LoadMode::Single)
            ReplaceObjects(roots);
        _activeSceneName = load.sceneName;
        ActivateRefs(load.created);
    }
    _applyingLoads = false;
}

} // namespace Orvel

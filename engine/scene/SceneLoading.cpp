// Templates and scene files: building objects from their specs, setting their fields, and loads.

#include "engine/scene/Scene.h"

#include "engine/assets/AssetPaths.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/ObjectTreeBuilder.h"

#include <algorithm>
#include <filesystem>

namespace Orvel
{
// ---------------------------------------------------------------------------------------------------------
// Building

bool Scene::BuildFromSpecs(const std::vector<const ObjectSpec*>& descs, const std::string& fileName,
                           std::vector<GameObject*>& roots, std::vector<GameObject*>& created)
{
    // Objects are built staged (no hooks run), every field is set, and on a failure what was built is
    // destroyed again; the hooks run when the caller activates them.
    ObjectTreeBuilder builder(*this, fileName);
    // Fields are set only after every root is built, not root by root.
    for (const ObjectSpec* desc : descs)
        builder.BuildRoot(*desc);
    if (!builder.SetFields())
    {
        builder.DestroyBuilt();
        return false;
    }
    // The output lists are filled only on success, so after a failure the caller's vectors are
    // unchanged.
    for (const auto& ref : builder.Roots())
        roots.push_back(ref.Get());
    for (const auto& ref : builder.Created())
        created.push_back(ref.Get());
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
    // Built without a parent so that nothing initialises before every field is set.
    ObjectTreeBuilder builder(*this, templ.Path());
    // The root comes back still staged; it is used again only after SetFields has succeeded,
    // because DestroyBuilt removes it on failure.
    GameObject* root = builder.BuildRoot(templ.asset->Root());
    if (!builder.SetFields())
    {
        builder.DestroyBuilt();
        return nullptr;
    }
    // Place and parent are set before activation, so the instance's first hooks already see them.
    root->transform().SetLocalPosition(position);
    root->transform().SetLocalRotation(rotation);
    if (parent)
        root->transform().SetParent(parent, false);
    // The hooks run by ActivateRefs may destroy the new object. The handle then reads as none and
    // the caller gets null, even though the template was built without an error.
    const Ref<GameObject> result(root);
    ActivateRefs(builder.Created());
    return result.Get();
}

GameObject* Scene::Instantiate(const TemplateRef& templ, Transform* parent)
{
    if (!templ)
    {
        LogError("Scene: Instantiate was given no template");
        return nullptr;
    }
    // Uses the position and rotation stored in the template's own root.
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
    // The last argument turns exceptions off: bad JSON comes back as a discarded value, which is
    // tested next.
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
    // Every entry is compiled before any object is built, so a bad third entry returns here
    // without the first two ever reaching the scene.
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
    // Pointers into descs are taken only once it is complete, and it must not change until
    // BuildFromSpecs returns.
    std::vector<const ObjectSpec*> pointers;
    for (const auto& desc : descs)
        pointers.push_back(&desc);

    std::vector<GameObject*> roots;
    std::vector<GameObject*> created;
    if (!BuildFromSpecs(pointers, fileName, roots, created))
        return false;
    // Passed as handles because the load may wait until the end of the frame, and an object
    // destroyed by then must read as none.
    ApplyBuilt(mode, fileName, std::vector<Ref<GameObject>>(roots.begin(), roots.end()),
               std::vector<Ref<GameObject>>(created.begin(), created.end()));
    return true;
}

void Scene::ApplyBuilt(LoadMode mode, const std::string& fileName, std::vector<Ref<GameObject>> roots,
                       std::vector<Ref<GameObject>> created)
{
    PendingLoad load;
    load.mode = mode;
    // For example, "levels/Cave.json" gives "Cave".
    load.sceneName = std::filesystem::path(fileName).stem().string();
    load.roots = std::move(roots);
    load.created = std::move(created);
    // Replacing objects under running component code would free what that code runs in; a load that
    // comes after a waiting one waits too, so loads take effect in the order asked.
    const bool wait = (mode == LoadMode::Single && InHook()) || !_pendingLoads.empty();
    // Immediate loads go through the queue too, so there is one path for applying. Inside a hook,
    // an Additive load with nothing waiting is applied now; after a waiting Single load it stays
    // queued behind it.
    _pendingLoads.push_back(std::move(load));
    if (!wait)
        ApplyPendingLoads();
}

void Scene::ReplaceObjects(const std::vector<GameObject*>& roots)
{
    // Objects still staged belong to loads that wait behind this one.
    std::vector<Ref<GameObject>> old;
    // The old roots are collected as handles first, since destroying one runs hooks that may
    // change _objects or destroy another root on the list. Only roots are listed; their
    // descendants go with them.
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
    // A load requested by a hook while loads are being applied can lead back here. The nested call
    // returns, and the loop below takes up the new entry after the current load, so two loads are
    // never applied in an interleaved way.
    if (_applyingLoads)
        return;
    _applyingLoads = true;
    while (!_pendingLoads.empty())
    {
        // Moved out and erased before any hook runs, because a hook may append to _pendingLoads
        // and move its elements.
        PendingLoad load = std::move(_pendingLoads.front());
        _pendingLoads.erase(_pendingLoads.begin());
        std::vector<GameObject*> roots;
        for (auto& ref : load.roots)
            if (GameObject* root = ref.Get())
                roots.push_back(root);
        if (load.mode == LoadMode::Single)
            ReplaceObjects(roots);
        // The name changes between the two steps: destroyed hooks of the replaced objects still
        // read the old scene name, hooks of the new objects read the new one.
        _activeSceneName = load.sceneName;
        ActivateRefs(load.created);
    }
    _applyingLoads = false;
}

} // namespace Orvel

#include "engine/scene/Scene.h"

#include "engine/assets/AssetPaths.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace Orvel
{
namespace
{
Scene* g_current = nullptr;
constexpr int kHookBitsByList[kHookListCount] = {kHookPhysicsStep, kHookFrameStep, kHookAfterUpdate, kHookGuiPass};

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

namespace
{
/// Destroys a suspended routine from its innermost frame out to the routine that was started.
void DestroyChain(Routine::Handle innermost)
{
    while (innermost)
    {
        Routine::Handle parent = innermost.promise().parent;
        innermost.destroy();
        innermost = parent;
    }
}
} // namespace

// ---------------------------------------------------------------------------------------------------------
// HookList

void HookList::Add(Component& component, int list)
{
    component._hookSlot[list] = static_cast<int>(_items.size());
    _items.push_back(&component);
}

void HookList::Remove(Component& component, int list)
{
    const int slot = component._hookSlot[list];
    if (slot < 0)
        return;
    _items[static_cast<std::size_t>(slot)] = nullptr;
    component._hookSlot[list] = -1;
    ++_gaps;
    if (_visiting == 0)
        Compact();
}

void HookList::Compact()
{
    std::size_t out = 0;
    for (std::size_t i = 0; i < _items.size(); ++i)
    {
        if (Component* c = _items[i])
        {
            c->_hookSlot[_list] = static_cast<int>(out);
            _items[out++] = c;
        }
    }
    _items.resize(out);
    _gaps = 0;
}

// ---------------------------------------------------------------------------------------------------------
// Lifetime

Scene::Scene()
{
    for (int i = 0; i < kHookListCount; ++i)
        _hooks[i]._list = i;
    g_current = this;
}

Scene::~Scene()
{
    _tearingDown = true;
    // Destroyed hooks may create objects; a few passes take those too.
    for (int pass = 0; pass < 8; ++pass)
    {
        bool any = false;
        for (std::size_t i = _objects.size(); i-- > 0;)
        {
            GameObject* object = i < _objects.size() ? _objects[i] : nullptr;
            if (object && !object->transform().Parent())
            {
                DestroyNow(object);
                any = true;
            }
        }
        if (!any)
            break;
    }
    for (auto& routine : _routines)
        if (routine.root)
            DestroyChain(routine.root);
    if (g_current == this)
        g_current = nullptr;
}

Scene* Scene::Current() { return g_current; }

void Scene::AddObject(GameObject* object)
{
    if (!_tearingDown && _objectGaps > 256 && _objectGaps * 2 > _objects.size())
        CompactObjects();
    object->_sceneIndex = _objects.size();
    _objects.push_back(object);
}

void Scene::CompactObjects()
{
    std::size_t out = 0;
    for (std::size_t i = 0; i < _objects.size(); ++i)
        if (GameObject* object = _objects[i])
        {
            object->_sceneIndex = out;
            _objects[out++] = object;
        }
    _objects.resize(out);
    _objectGaps = 0;
}

GameObject* Scene::CreateObject(std::string name, Transform* parent)
{
    auto* object = new GameObject(*this, std::move(name));
    AddObject(object);
    if (parent)
        object->transform().SetParent(parent, false);
    object->_initialised = true;
    object->UpdateActiveInHierarchy();
    return object;
}

void Scene::MarkDestroying(GameObject* object)
{
    object->_destroying = true;
    for (Transform* child : object->transform().Children())
        MarkDestroying(&child->gameObject());
}

void Scene::Destroy(GameObject* object)
{
    if (!object || object->_destroying)
        return;
    MarkDestroying(object);
    _pendingDestroy.push_back(Ref<GameObject>(object));
}

void Scene::Destroy(GameObject* object, float delay)
{
    if (!object)
        return;
    if (delay <= 0.0f)
    {
        Destroy(object);
        return;
    }
    _timedDestroy.push_back({Ref<GameObject>(object), Time::time() + delay});
}

void Scene::Destroy(Component* component)
{
    if (!component || component->_destroying)
        return;
    component->_destroying = true;
    _pendingComponentDestroy.push_back(Ref<Component>(component));
}

void Scene::DestroyImmediate(GameObject* object)
{
    if (object)
        DestroyNow(object);
}

void Scene::DestroyImmediate(Component* component)
{
    if (component)
        DestroyComponentNow(component);
}

void Scene::KeepAcrossLoads(GameObject* object)
{
    if (!object)
        return;
    if (object->transform().Parent())
    {
        LogWarning("Scene: only root objects are kept across loads; '" + object->Name() + "' has a parent");
        return;
    }
    object->_keepAcrossLoads = true;
}

void Scene::DestroyComponentNow(Component* component)
{
    GameObject& owner = component->gameObject();
    component->_destroying = true;
    owner.DeactivateComponent(*component);
    if (component->_created)
        component->OnDestroyed();
    CancelInvokes(*component, {}, true);
    StopRoutines(*component, 0, true);
    auto& list = owner._components;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == component)
        {
            list.erase(it);
            break;
        }
}

void Scene::DestroyNow(GameObject* object)
{
    const Ref<GameObject> self(object);
    MarkDestroying(object);
    // Disabled hooks first (the object leaves the hierarchy's active set), then destroyed hooks.
    if (object->_activeInHierarchy)
    {
        object->_activeSelf = false;
        object->UpdateActiveInHierarchy();
    }
    if (!self)
        return;
    while (!object->transform().Children().empty())
        DestroyNow(&object->transform().Children().back()->gameObject());
    for (std::size_t i = 0; i < object->_components.size(); ++i)
    {
        Component& c = *object->_components[i];
        c._destroying = true;
        if (c._created)
            c.OnDestroyed();
        CancelInvokes(c, {}, true);
        StopRoutines(c, 0, true);
    }
    object->transform().SetParent(nullptr, false);
    if (object->_sceneIndex < _objects.size() && _objects[object->_sceneIndex] == object)
    {
        _objects[object->_sceneIndex] = nullptr;
        ++_objectGaps;
    }
    object->_components.clear();
    delete object;
}

void Scene::FlushDestroys()
{
    const double now = Time::time();
    for (auto& timed : _timedDestroy)
        if (timed.object && timed.due <= now)
        {
            Destroy(timed.object.Get());
            timed.object.Reset();
        }
    std::erase_if(_timedDestroy, [](const TimedDestroy& t) { return !t.object; });

    for (std::size_t i = 0; i < _pendingComponentDestroy.size(); ++i)
        if (Component* c = _pendingComponentDestroy[i].Get())
            DestroyComponentNow(c);
    _pendingComponentDestroy.clear();
    for (std::size_t i = 0; i < _pendingDestroy.size(); ++i)
        if (GameObject* object = _pendingDestroy[i].Get())
            DestroyNow(object);
    _pendingDestroy.clear();
    if (_objectGaps > 64 && _objectGaps * 4 > _objects.size())
        CompactObjects();
}

// ---------------------------------------------------------------------------------------------------------
// Templates and files

GameObject* Scene::CreateStaged(std::string name)
{
    auto* object = new GameObject(*this, std::move(name));
    AddObject(object);
    return object;
}

namespace
{
/// Builds the descs (not yet initialised), sets every field, and on failure destroys what was built.
bool BuildAll(Scene& scene, const std::vector<const ObjectSpec*>& descs, Transform* parent,
              const std::string& fileName, std::vector<GameObject*>& roots, std::vector<GameObject*>& created)
{
    BuildState state;
    state.scopes.push_back(std::make_unique<PathScope>(scene, fileName, nullptr));
    PathScope& top = *state.scopes.front();
    for (const ObjectSpec* desc : descs)
        roots.push_back(BuildTree(scene, *desc, parent, top, "", state, created));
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
                scene.DestroyImmediate(*it);
            roots.clear();
            created.clear();
            return false;
        }
    }
    return true;
}
} // namespace

void Scene::Activate(const std::vector<GameObject*>& created)
{
    std::vector<Ref<GameObject>> refs(created.begin(), created.end());
    for (auto& ref : refs)
        if (GameObject* object = ref.Get())
            object->_initialised = true;
    for (auto& ref : refs)
        if (GameObject* object = ref.Get())
        {
            const Transform* parent = object->transform().Parent();
            if (!parent || parent->gameObject()._activeInHierarchy)
                object->UpdateActiveInHierarchy();
        }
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
    if (!BuildAll(*this, {&templ.asset->Root()}, nullptr, templ.Path(), roots, created))
        return nullptr;
    GameObject* root = roots.front();
    root->transform().SetLocalPosition(position);
    root->transform().SetLocalRotation(rotation);
    if (parent)
        root->transform().SetParent(parent, false);
    Activate(created);
    return root;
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
    if (!BuildAll(*this, pointers, nullptr, fileName, roots, created))
        return false;

    if (mode == LoadMode::Single)
    {
        std::vector<GameObject*> old;
        for (GameObject* object : _objects)
            if (object && !object->transform().Parent() && !object->_keepAcrossLoads &&
                std::find(roots.begin(), roots.end(), object) == roots.end())
                old.push_back(object);
        std::vector<Ref<GameObject>> oldRefs(old.begin(), old.end());
        for (auto& ref : oldRefs)
            if (GameObject* object = ref.Get())
                DestroyNow(object);
    }
    _activeSceneName = std::filesystem::path(fileName).stem().string();
    Activate(created);
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Queries

GameObject* Scene::Find(std::string_view nameOrPath) const
{
    if (nameOrPath.empty())
        return nullptr;
    if (nameOrPath.front() == '/')
        nameOrPath.remove_prefix(1);
    const auto slash = nameOrPath.find('/');
    if (slash == std::string_view::npos)
    {
        for (GameObject* object : _objects)
            if (object && object->ActiveInHierarchy() && object->Name() == nameOrPath)
                return object;
        return nullptr;
    }
    GameObject* current = FindRoot(nameOrPath.substr(0, slash));
    std::string_view rest = nameOrPath.substr(slash + 1);
    while (current && !rest.empty())
    {
        const auto next = rest.find('/');
        const std::string part(rest.substr(0, next));
        Transform* child = current->transform().FindChild(part);
        current = child ? &child->gameObject() : nullptr;
        rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
    }
    return current;
}

GameObject* Scene::FindRoot(std::string_view name) const
{
    for (GameObject* object : _objects)
        if (object && !object->transform().Parent() && object->Name() == name && !object->IsDestroying())
            return object;
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const
{
    for (GameObject* object : _objects)
        if (object && object->ActiveInHierarchy() && object->Tag() == tag)
            return object;
    return nullptr;
}

void Scene::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const
{
    for (GameObject* object : _objects)
        if (object && object->ActiveInHierarchy() && object->Tag() == tag)
            out.push_back(object);
}

void Scene::Roots(std::vector<GameObject*>& out) const
{
    for (GameObject* object : _objects)
        if (object && !object->transform().Parent() && !object->IsDestroying())
            out.push_back(object);
}

// ---------------------------------------------------------------------------------------------------------
// Per-step lists

void Scene::Register(Component& component)
{
    for (int i = 0; i < kHookListCount; ++i)
        if ((component._hooks & kHookBitsByList[i]) && component._hookSlot[i] < 0)
            _hooks[i].Add(component, i);
}

void Scene::Unregister(Component& component)
{
    for (int i = 0; i < kHookListCount; ++i)
        _hooks[i].Remove(component, i);
}

void Scene::QueueFirstActive(Component& component) { _firstActive.push_back(Ref<Component>(&component)); }

void Scene::RunFirstActives()
{
    while (!_firstActive.empty())
    {
        _firstActiveWork.swap(_firstActive);
        for (std::size_t i = 0; i < _firstActiveWork.size(); ++i)
        {
            Component* c = _firstActiveWork[i].Get();
            if (c && c->_live && !c->_started)
            {
                c->_started = true;
                c->OnFirstActive();
            }
        }
        _firstActiveWork.clear();
    }
}

void Scene::RunPhysicsStep()
{
    RunFirstActives();
    _hooks[0].Visit([](Component& c) { c.OnPhysicsStep(); });
}

void Scene::RunFrameStep()
{
    RunFirstActives();
    _hooks[1].Visit([](Component& c) { c.OnFrameStep(); });
}

void Scene::RunAfterUpdate()
{
    _hooks[2].Visit([](Component& c) { c.OnAfterUpdate(); });
}

void Scene::RunGuiPass()
{
    _hooks[3].Visit([](Component& c) { c.OnGuiPass(); });
}

// ---------------------------------------------------------------------------------------------------------
// Delayed calls

bool Scene::AddInvoke(Component& owner, std::string_view method, float delay, float rate)
{
    const MethodInfo* info = owner.Type() ? owner.Type()->FindMethod(method) : nullptr;
    if (!info)
    {
        LogError("Invoke: '" + std::string(method) + "' is not a registered method of '" +
                 (owner.Type() ? owner.Type()->name : std::string("an unregistered type")) + "' on '" + owner.Name() +
                 "'");
        return false;
    }
    _invokes.push_back({Ref<Component>(&owner), info, Time::time() + std::max(0.0f, delay), rate, false});
    return true;
}

void Scene::CancelInvokes(Component& owner, std::string_view method, bool all)
{
    for (auto& invoke : _invokes)
        if (invoke.target.Id() == owner.Id() && (all || invoke.method->name == method))
            invoke.cancelled = true;
}

bool Scene::HasInvoke(const Component& owner, std::string_view method) const
{
    for (const auto& invoke : _invokes)
        if (!invoke.cancelled && invoke.target.Id() == owner.Id() && (method.empty() || invoke.method->name == method))
            return true;
    return false;
}

void Scene::RunDelayedCalls()
{
    const double now = Time::time();
    const std::size_t n = _invokes.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        PendingInvoke& invoke = _invokes[i];
        if (invoke.cancelled || invoke.due > now)
            continue;
        Component* target = invoke.target.Get();
        if (!target)
        {
            invoke.cancelled = true;
            continue;
        }
        if (!target->gameObject().ActiveInHierarchy())
            continue;
        const MethodInfo* method = invoke.method;
        if (invoke.rate > 0.0f)
            invoke.due += invoke.rate;
        else
            invoke.cancelled = true;
        method->call(target->Type()->fromComponent(target));
        // The call may have added invokes: the vector may have moved, so do not hold the reference.
    }
    std::erase_if(_invokes, [](const PendingInvoke& p) { return p.cancelled; });
}

// ---------------------------------------------------------------------------------------------------------
// Routines

bool Scene::Resume(Routine::Handle& current)
{
    // Runs the innermost routine until it suspends; finished children hand control back to their parent.
    for (;;)
    {
        current.resume();
        auto& promise = current.promise();
        if (!current.done())
        {
            if (promise.wait == Routine::WaitKind::Child && promise.child)
            {
                current = promise.child;
                continue;
            }
            return true;
        }
        Routine::Handle parent = promise.parent;
        current.destroy();
        if (!parent)
            return false;
        parent.promise().child = {};
        current = parent;
    }
}

std::uint64_t Scene::AddRoutine(Component& owner, Routine routine)
{
    Routine::Handle handle = routine.Release();
    if (!handle)
        return 0;
    if (!owner.Enabled() || !owner.gameObject().ActiveInHierarchy())
    {
        LogWarning("Routine: '" + owner.Name() + "' is not active; the routine does not start");
        handle.destroy();
        return 0;
    }
    Routine::Handle current = handle;
    if (!Resume(current))
        return 0;
    const std::uint64_t id = _nextRoutineId++;
    _routines.push_back({Ref<Component>(&owner), current, id});
    return id;
}


void Scene::StopRoutines(Component& owner, std::uint64_t id, bool all)
{
    for (auto& routine : _routines)
        if (routine.root && routine.owner.Id() == owner.Id() && (all || routine.id == id))
        {
            DestroyChain(routine.root);
            routine.root = {};
        }
}

void Scene::RunRoutines()
{
    const double now = Time::time();
    const double realNow = Time::unscaledTime();
    const std::size_t n = _routines.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        Routine::Handle current = _routines[i].root;
        if (!current)
            continue;
        Component* owner = _routines[i].owner.Get();
        if (!owner || !owner->gameObject().ActiveInHierarchy())
        {
            DestroyChain(current);
            _routines[i].root = {};
            continue;
        }
        auto& promise = current.promise();
        bool ready = false;
        switch (promise.wait)
        {
        case Routine::WaitKind::NextFrame:
        case Routine::WaitKind::None:
            ready = true;
            break;
        case Routine::WaitKind::ScaledTime:
            ready = now >= promise.until;
            break;
        case Routine::WaitKind::RealTime:
            ready = realNow >= promise.until;
            break;
        case Routine::WaitKind::Condition:
            ready = !promise.condition || promise.condition();
            break;
        case Routine::WaitKind::Child:
            ready = false;
            break;
        }
        if (!ready)
            continue;
        const bool alive = Resume(current);
        // Resuming may have started routines (the vector may have grown): index again.
        _routines[i].root = alive ? current : Routine::Handle{};
    }
    std::erase_if(_routines, [](const RunningRoutine& r) { return !r.root; });
}

} // namespace Orvel

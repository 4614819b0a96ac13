#pragma once
// The loaded world: every game object, the per-step lists of components, delayed calls, routines and
// the objects waiting to be destroyed. Owns its objects; objects marked to be kept survive LoadFile.
// Destroy() takes effect at the end of the frame (DestroyImmediate at once); handles to a destroyed
// object read as none.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Orvel
{
class TemplateAsset;
struct TemplateRef;

/// A list of components visited by one per-step hook; removal during a visit leaves a gap that is
/// compacted afterwards.
class HookList
{
public:
    void Add(Component& component, int list);
    void Remove(Component& component, int list);
    /// Calls visit(component) for every component present when the visit began.
    template <typename F> void Visit(F&& visit)
    {
        const std::size_t n = _items.size();
        ++_visiting;
        for (std::size_t i = 0; i < n; ++i)
            if (Component* c = _items[i])
                visit(*c);
        --_visiting;
        if (_visiting == 0 && _gaps > 0)
            Compact();
    }
    std::size_t Size() const { return _items.size() - static_cast<std::size_t>(_gaps); }

private:
    void Compact();
    std::vector<Component*> _items;
    int _gaps = 0;
    int _visiting = 0;
    int _list = 0;
    friend class Scene;
};

enum class LoadMode
{
    /// Replaces every object that is not kept across loads.
    Single,
    /// Adds the file's objects to those already loaded.
    Additive,
};

class Scene
{
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The scene of the running engine (the most recently created one), or null.
    static Scene* Current();

    // Objects.
    /// Creates an active, empty object (under parent when given) and runs its hooks as components arrive.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    /// Destroys the object and its descendants at the end of the frame.
    void Destroy(GameObject* object);
    /// Destroys the object after delay seconds of scaled time.
    void Destroy(GameObject* object, float delay);
    void Destroy(Component* component);
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    /// Keeps a root object (and its descendants) when another scene file is loaded in Single mode.
    void KeepAcrossLoads(GameObject* object);

    // Templates and scene files.
    /// An instance of the template, active as the template says, at the given place; null (with an error
    /// line naming the file, the object path and the field) when the template cannot be instantiated.
    GameObject* Instantiate(const TemplateRef& templ, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);
    GameObject* Instantiate(const TemplateRef& templ, Transform* parent = nullptr);
    /// Loads a scene file from the assets folder; false with one error line, and the scene unchanged,
    /// when the file is missing or bad.
    bool LoadFile(const std::string& assetPath, LoadMode mode = LoadMode::Single);
    /// Loads scene JSON (fileName is used in error lines).
    bool LoadJson(const nlohmann::json& json, const std::string& fileName, LoadMode mode = LoadMode::Single);
    /// The name of the scene file loaded last (without folder and extension).
    const std::string& ActiveSceneName() const { return _activeSceneName; }

    // Queries.
    /// The first component of type T that is enabled on an active object, or null.
    template <typename T> T* FindFirstActive() const;
    template <typename T> void FindAll(std::vector<T*>& out, bool includeInactive = false) const;
    /// An active object by name, or by path "A/B/C" from a root.
    GameObject* Find(std::string_view nameOrPath) const;
    /// A root object by name, active or not.
    GameObject* FindRoot(std::string_view name) const;
    /// The first active object with the tag, or null.
    GameObject* FindWithTag(std::string_view tag) const;
    void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    /// Root objects in creation order.
    void Roots(std::vector<GameObject*>& out) const;
    /// Every live object in creation order (destroyed ones are skipped).
    const std::vector<GameObject*>& Objects() const { return _objects; }
    std::size_t ObjectCount() const { return _objects.size() - _objectGaps; }

    // The frame, called by the engine in this order.
    void RunFirstActives();
    void RunPhysicsStep();
    void RunFrameStep();
    void RunDelayedCalls();
    void RunRoutines();
    void RunAfterUpdate();
    void RunGuiPass();
    void FlushDestroys();

    // Used by components.
    bool AddInvoke(Component& owner, std::string_view method, float delay, float rate);
    void CancelInvokes(Component& owner, std::string_view method, bool all);
    bool HasInvoke(const Component& owner, std::string_view method) const;
    std::uint64_t AddRoutine(Component& owner, Routine routine);
    void StopRoutines(Component& owner, std::uint64_t id, bool all);
    void Register(Component& component);
    void Unregister(Component& component);
    void QueueFirstActive(Component& component);

    /// Loader only: an object whose hooks wait until Activate (fields are set in between).
    GameObject* CreateStaged(std::string name);
    /// Loader only: runs created/enabled hooks for staged objects, in creation order.
    void Activate(const std::vector<GameObject*>& created);

private:
    struct PendingInvoke
    {
        Ref<Component> target;
        const struct MethodInfo* method = nullptr;
        double due = 0.0;
        float rate = 0.0f;
        bool cancelled = false;
    };
    struct RunningRoutine
    {
        Ref<Component> owner;
        Routine::Handle root;
        std::uint64_t id = 0;
    };
    struct TimedDestroy
    {
        Ref<GameObject> object;
        double due = 0.0;
    };

    friend class GameObject;
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void MarkDestroying(GameObject* object);
    void AddObject(GameObject* object);
    void CompactObjects();
    static bool Resume(Routine::Handle& current);

    std::vector<GameObject*> _objects;
    std::size_t _objectGaps = 0;
    HookList _hooks[kHookListCount];
    std::vector<Ref<Component>> _firstActive;
    std::vector<Ref<Component>> _firstActiveWork;
    std::vector<PendingInvoke> _invokes;
    std::vector<RunningRoutine> _routines;
    std::uint64_t _nextRoutineId = 1;
    std::vector<Ref<GameObject>> _pendingDestroy;
    std::vector<Ref<Component>> _pendingComponentDestroy;
    std::vector<TimedDestroy> _timedDestroy;
    std::string _activeSceneName;
    bool _tearingDown = false;
};

template <typename T> T* Scene::FindFirstActive() const
{
    for (GameObject* object : _objects)
    {
        if (!object || !object->ActiveInHierarchy() || object->IsDestroying())
            continue;
        for (const auto& c : object->Components())
            if (c->Enabled() && !c->_destroying)
                if (auto* t = dynamic_cast<T*>(c.get()))
                    return t;
    }
    return nullptr;
}

template <typename T> void Scene::FindAll(std::vector<T*>& out, bool includeInactive) const
{
    for (GameObject* object : _objects)
    {
        if (!object || object->IsDestroying() || (!includeInactive && !object->ActiveInHierarchy()))
            continue;
        for (const auto& c : object->Components())
            if (!c->_destroying && (includeInactive || c->Enabled()))
                if (auto* t = dynamic_cast<T*>(c.get()))
                    out.push_back(t);
    }
}

} // namespace Orvel

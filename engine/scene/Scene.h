#pragma once
// The loaded world: owns every game object (objects marked to be kept survive a Single load), the
// per-step hook lists and the scheduler of delayed calls, routines and timed destroys.
//
// Where to look: Scene.cpp holds the object store and destruction, SceneActivation.cpp the hook
// lists and the frame's phases, SceneLoading.cpp templates and scene files, SceneQueries.cpp the
// finds; ObjectTreeBuilder.h builds staged objects from their specs, SceneBuild.h a file over several
// frames; Scheduler.h the timetable, HookList.h one hook list, GameObject.cpp activation of components.
//
// Lifetime rules (safe to re-enter from any hook, routine, delayed call or event handler):
// - Destroy() marks the object (and its descendants) and takes effect at the end of the frame;
//   DestroyImmediate() at once. An object or component whose destruction is running is marked, and a
//   second destroy of it is a no-op, so a hook may destroy its own object, its parent or anything else.
// - Every hook is called through a handle check: once a hook destroyed its target, the engine reads
//   nothing of it afterwards. Handles (Ref<T>) to a destroyed object read as none.
// - A Single load requested while component code runs takes effect at the end of the frame.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/HookList.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scheduler.h"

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
struct ObjectSpec;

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
    /// The scene's live objects in creation order, as GameObject* (destroyed ones are skipped).
    class ObjectRange
    {
    public:
        class Iterator
        {
        public:
            using Inner = std::vector<std::unique_ptr<GameObject>>::const_iterator;
            Iterator(Inner it, Inner end) : _it(it), _end(end) { Skip(); }
            GameObject* operator*() const { return _it->get(); }
            Iterator& operator++()
            {
                ++_it;
                Skip();
                return *this;
            }
            bool operator==(const Iterator& other) const { return _it == other._it; }

        private:
            void Skip()
            {
                while (_it != _end && !*_it)
                    ++_it;
            }
            Inner _it;
            Inner _end;
        };
        explicit ObjectRange(const std::vector<std::unique_ptr<GameObject>>& objects) : _objects(objects) {}
        Iterator begin() const { return {_objects.begin(), _objects.end()}; }
        Iterator end() const { return {_objects.end(), _objects.end()}; }

    private:
        const std::vector<std::unique_ptr<GameObject>>& _objects;
    };

    /// Marks a stretch in which the engine runs component code (hooks, routines, delayed calls); a
    /// Single load requested inside one waits for the end of the frame.
    class HookScope
    {
    public:
        explicit HookScope(Scene& scene) : _scene(scene) { ++_scene._hookDepth; }
        ~HookScope() { --_scene._hookDepth; }
        HookScope(const HookScope&) = delete;
        HookScope& operator=(const HookScope&) = delete;

    private:
        Scene& _scene;
    };

    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The scene of the running engine (the most recently created one), or null.
    static Scene* Current();

    // ---- Objects ------------------------------------------------------------------------------------
    /// Creates an active, empty object (under parent when given) and runs its hooks as components arrive.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    /// Destroys the object and its descendants at the end of the frame.
    void Destroy(GameObject* object);
    /// Destroys the object after delay seconds of scaled time.
    void Destroy(GameObject* object, float delay);
    void Destroy(Component* component);
    /// Destroys at once (a no-op for what is already being destroyed).
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    /// Keeps a root object (and its descendants) when another scene file is loaded in Single mode.
    void KeepAcrossLoads(GameObject* object);

    // ---- Templates and scene files ------------------------------------------------------------------
    /// An instance of the template, active as the template says, at the given place; null (with an error
    /// line naming the file, the object path and the field) when the template cannot be instantiated.
    GameObject* Instantiate(const TemplateRef& templ, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);
    GameObject* Instantiate(const TemplateRef& templ, Transform* parent = nullptr);
    /// Loads a scene file from the assets folder; false with one error line, and the scene unchanged,
    /// when the file is missing or bad. Inside component code a Single load (and any load after it)
    /// is built at once but replaces the old objects at the end of the frame.
    bool LoadFile(const std::string& assetPath, LoadMode mode = LoadMode::Single);
    /// Loads scene JSON (fileName is used in error lines).
    bool LoadJson(const nlohmann::json& json, const std::string& fileName, LoadMode mode = LoadMode::Single);
    /// The name of the scene file loaded last (without folder and extension).
    const std::string& ActiveSceneName() const { return _activeSceneName; }

    // ---- Queries ------------------------------------------------------------------------------------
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
    /// Every live object in creation order.
    ObjectRange Objects() const { return ObjectRange(_objects); }
    std::size_t ObjectCount() const { return _objects.size() - _objectGaps; }

    // ---- The frame, called by the engine in this order ----------------------------------------------
    void RunFirstActives();
    void RunPhysicsStep();
    void RunFrameStep();
    void RunDelayedCalls();
    void RunRoutines();
    void RunAfterUpdate();
    void RunGuiPass();
    /// Timed and deferred destroys, then the scene loads that waited for the end of the frame.
    void FlushDestroys();

    // ---- Used by components -------------------------------------------------------------------------
    bool AddInvoke(Component& owner, std::string_view method, float delay, float rate);
    void CancelInvokes(Component& owner, std::string_view method, bool all);
    bool HasInvoke(const Component& owner, std::string_view method) const;
    std::uint64_t AddRoutine(Component& owner, Routine routine);
    void StopRoutines(Component& owner, std::uint64_t id, bool all);
    /// Puts the component in the hook lists its type overrides.
    void Register(Component& component);
    void Unregister(Component& component);
    void QueueFirstActive(Component& component);
    /// Whether component code is running now (a hook, routine or delayed call called by the engine).
    bool InHook() const { return _hookDepth > 0; }

    /// Loader only: an object whose hooks wait until Activate (fields are set in between).
    GameObject* CreateStaged(std::string name);
    /// Loader only: runs created/enabled hooks for staged objects, in creation order.
    void Activate(const std::vector<GameObject*>& created);
    /// Loader only: applies a built file as LoadJson does once it has built one: its objects are
    /// activated in creation order, a Single load first destroys the objects that are not kept; inside
    /// component code a Single load (and any load after it) waits for the end of the frame.
    void ApplyBuilt(LoadMode mode, const std::string& fileName, std::vector<Ref<GameObject>> roots,
                    std::vector<Ref<GameObject>> created);

private:
    /// A load built but not yet applied (it waits for the end of the frame).
    struct PendingLoad
    {
        LoadMode mode = LoadMode::Single;
        std::string sceneName;
        std::vector<Ref<GameObject>> roots;
        std::vector<Ref<GameObject>> created;
    };

    friend class GameObject;
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    /// Runs the destroyed hooks of the object's components and forgets their scheduled work.
    void DestroyComponentsOf(GameObject& object);
    void MarkDestroying(GameObject* object);
    void AddObject(std::unique_ptr<GameObject> object);
    void CompactObjects();
    bool BuildFromSpecs(const std::vector<const ObjectSpec*>& descs, const std::string& fileName,
                        std::vector<GameObject*>& roots, std::vector<GameObject*>& created);
    /// Destroys every initialised root object that is not kept and not among roots.
    void ReplaceObjects(const std::vector<GameObject*>& roots);
    void ApplyPendingLoads();
    void ActivateRefs(const std::vector<Ref<GameObject>>& refs);

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::size_t _objectGaps = 0;
    HookList _physicsStepHooks{kHookPhysicsStep, &ComponentHookSlots::physicsStep};
    HookList _frameStepHooks{kHookFrameStep, &ComponentHookSlots::frameStep};
    HookList _afterUpdateHooks{kHookAfterUpdate, &ComponentHookSlots::afterUpdate};
    HookList _guiPassHooks{kHookGuiPass, &ComponentHookSlots::guiPass};
    std::vector<Ref<Component>> _firstActive;
    std::vector<Ref<Component>> _firstActiveWork;
    Scheduler _scheduler;
    std::vector<Ref<GameObject>> _pendingDestroy;
    std::vector<Ref<Component>> _pendingComponentDestroy;
    std::vector<PendingLoad> _pendingLoads;
    std::string _activeSceneName;
    int _hookDepth = 0;
    bool _applyingLoads = false;
    bool _tearingDown = false;
};

template <typename T> T* Scene::FindFirstActive() const
{
    for (const auto& object : _objects)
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
    for (const auto& object : _objects)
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

// The scene's object store and destruction.

#include "engine/scene/Scene.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace Orvel
{
namespace
{
Scene* g_current = nullptr;
} // namespace

Scene::Scene()
{
    g_current = this;
}

Scene::~Scene()
{
    // Keeps AddObject from compacting, so the indices used by the loop below stay put while hooks
    // add objects.
    _tearingDown = true;
    _pendingLoads.clear();
    // Destroyed hooks may create objects; a few passes take those too.
    for (int pass = 0; pass < 8; ++pass)
    {
        bool any = false;
        for (std::size_t i = _objects.size(); i-- > 0;)
        {
            // Only roots are picked, as DestroyNow takes their descendants. The index is checked
            // against the size each time because hooks run in between.
            GameObject* object = i < _objects.size() ? _objects[i].get() : nullptr;
            if (object && !object->transform().Parent() && !object->_dying)
            {
                DestroyNow(object);
                any = true;
            }
        }
        if (!any)
            break;
    }
    // A newer scene may have taken over as current; it is then left in place.
    if (g_current == this)
        g_current = nullptr;
}

Scene* Scene::Current()
{
    return g_current;
}

// ---------------------------------------------------------------------------------------------------------
// The store

void Scene::AddObject(std::unique_ptr<GameObject> object)
{
    // Compacts only when gaps exceed 256 and also half the slots: 257 gaps among 513 slots
    // qualify, among 514 they do not.
    if (!_tearingDown && _objectGaps > 256 && _objectGaps * 2 > _objects.size())
        CompactObjects();
    // Must match the slot the object is pushed into; DestroyNow finds the owning pointer through
    // it.
    object->_sceneIndex = _objects.size();
    _objects.push_back(std::move(object));
}

// Slides the live objects down in order and rewrites their indices: [A, null, B] becomes [A, B],
// with B's index going from 2 to 1.
void Scene::CompactObjects()
{
    std::size_t out = 0;
    for (std::size_t i = 0; i < _objects.size(); ++i)
        if (_objects[i])
        {
            _objects[i]->_sceneIndex = out;
            if (out != i)
                _objects[out] = std::move(_objects[i]);
            ++out;
        }
    _objects.resize(out);
    _objectGaps = 0;
}

GameObject* Scene::CreateObject(std::string name, Transform* parent)
{
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* object = owned.get();
    AddObject(std::move(owned));
    if (parent)
        object->transform().SetParent(parent, false);
    object->_initialised = true;
    // Should activation end in the object's destruction, the handle gives the caller null instead
    // of a dangling pointer.
    const Ref<GameObject> self(object);
    object->UpdateActiveInHierarchy();
    return self.Get();
}

// Unlike CreateObject, does not set _initialised or update the active state, so the caller can
// finish the object before activating it.
GameObject* Scene::CreateStaged(std::string name)
{
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* object = owned.get();
    AddObject(std::move(owned));
    return object;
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

// ---------------------------------------------------------------------------------------------------------
// Destruction

void Scene::MarkDestroying(GameObject* object)
{
    // Marking the whole subtree makes a later Destroy on a descendant return early, since its
    // ancestor already takes it along.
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
    if (!object || object->_destroying)
        return;
    // Written as a negation so that NaN, like zero and negative delays, means the ordinary
    // Destroy.
    if (!(delay > 0.0f))
    {
        Destroy(object);
        return;
    }
    _scheduler.DestroyAfter(*object, Time::time() + delay);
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

void Scene::DestroyComponentNow(Component* component)
{
    if (component->_dying)
        return;
    const HookScope scope(*this);
    const Ref<Component> self(component);
    // Set before any hook runs, so a nested call for the same component returns at the check
    // above.
    component->_dying = true;
    component->_destroying = true;
    component->gameObject().DeactivateComponent(*component);
    // The handle is checked after each call that may run hooks, before the component is touched
    // again.
    if (!self)
        return;
    _scheduler.Forget(*component);
    if (component->_created)
        component->OnDestroyed();
    if (!self)
        return;
    // While its object is being destroyed the object frees it with the others.
    GameObject& owner = component->gameObject();
    if (owner._dying)
        return;
    const auto& list = owner._components;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == component)
        {
            owner.EraseComponent(i);
            return;
        }
    ORVEL_ASSERT(false, "a component missing from its object's list");
}

void Scene::DestroyComponentsOf(GameObject& object)
{
    // The object is dying, so no component leaves its list until it is freed; one added by a hook is
    // reached too.
    for (std::size_t i = 0; i < object._components.size(); ++i)
    {
        Component& c = *object._components[i];
        if (c._dying)
            continue;
        c._dying = true;
        c._destroying = true;
        _scheduler.Forget(c);
        if (c._created)
            c.OnDestroyed();
    }
}

void Scene::DestroyNow(GameObject* object)
{
    if (object->_dying)
        return;
    const HookScope scope(*this);
    const Ref<GameObject> self(object);
    object->_dying = true;
    MarkDestroying(object);
    // Disabled hooks first (the object and its descendants leave the active set), then children are
    // destroyed, then this object's destroyed hooks. A dying object is only freed here, so it stays valid
    // whatever the hooks do.
    if (object->_activeInHierarchy)
    {
        object->_activeSelf = false;
        object->UpdateActiveInHierarchy();
    }
    if (!self)
    {
        ORVEL_ASSERT(false, "a dying object freed by someone else");
        return;
    }
    Transform& transform = object->transform();
    // Each round searches the child list from its start, because destroying a child changes the
    // list and its hooks may change it further.
    for (;;)
    {
        GameObject* next = nullptr;
        for (Transform* child : transform.Children())
            if (!child->gameObject()._dying)
            {
                next = &child->gameObject();
                break;
            }
        if (!next)
            break;
        DestroyNow(next);
    }
    DestroyComponentsOf(*object);
    // Children still listed are dying further up the stack (one of them destroyed this object from its
    // hooks): they finish on their own, as roots.
    while (!transform.Children().empty())
        transform.Children().back()->SetParent(nullptr, false);
    transform.SetParent(nullptr, false);
    std::unique_ptr<GameObject> owned;
    if (object->_sceneIndex < _objects.size() && _objects[object->_sceneIndex].get() == object)
    {
        // Moving the pointer out leaves a null gap, so other objects keep their indices; the
        // object itself lives until owned goes out of scope at the end.
        owned = std::move(_objects[object->_sceneIndex]);
        ++_objectGaps;
    }
    ORVEL_ASSERT(owned, "an object missing from the scene's store");
    // Components are freed while the object is still whole, not during its own destructor.
    object->_components.clear();
}

void Scene::FlushDestroys()
{
    {
        // The inner block ends this scope before _hookDepth is tested below.
        const HookScope scope(*this);
        _scheduler.RunTimedDestroys(Time::time(), *this);
        // The size is read again each round, so entries queued by hooks meanwhile are handled in
        // this same loop; those already gone read as null.
        for (std::size_t i = 0; i < _pendingComponentDestroy.size(); ++i)
            if (Component* c = _pendingComponentDestroy[i].Get())
                DestroyComponentNow(c);
        _pendingComponentDestroy.clear();
        for (std::size_t i = 0; i < _pendingDestroy.size(); ++i)
            if (GameObject* object = _pendingDestroy[i].Get())
                DestroyNow(object);
        _pendingDestroy.clear();
    }
    if (_hookDepth == 0)
        ApplyPendingLoads();
    // Looser than in AddObject: more than 64 gaps making up over a quarter of the slots, so 65
    // gaps among 259 slots compact but among 260 do not.
    if (_objectGaps > 64 && _objectGaps * 4 > _objects.size())
        CompactObjects();
}

} // namespace Orvel

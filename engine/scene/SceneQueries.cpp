// Finding objects in the scene by name, path and tag.

#include "engine/scene/Scene.h"

namespace Orvel
{

GameObject* Scene::Find(std::string_view nameOrPath) const
{
    if (nameOrPath.empty())
        return nullptr;
    // Only one leading slash is dropped, so "/A" is looked up exactly like "A": by name among all
    // active objects, not just roots.
    if (nameOrPath.front() == '/')
        nameOrPath.remove_prefix(1);
    const auto slash = nameOrPath.find('/');
    if (slash == std::string_view::npos)
    {
        for (const auto& object : _objects)
            if (object && object->ActiveInHierarchy() && object->Name() == nameOrPath)
                return object.get();
        return nullptr;
    }
    GameObject* current = FindRoot(nameOrPath.substr(0, slash));
    std::string_view rest = nameOrPath.substr(slash + 1);
    // For "A/B/C" the root A is found above and rest is "B/C". The first round steps to B and
    // leaves "C"; the second finds no slash, takes all of "C" and empties rest. A missing child
    // makes current null, which ends the loop and is returned. "A/" gives A itself.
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
    // Objects being destroyed are passed over, so a replacement with the same name can be found
    // before the old root is gone.
    for (const auto& object : _objects)
        if (object && !object->transform().Parent() && object->Name() == name && !object->IsDestroying())
            return object.get();
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const
{
    for (const auto& object : _objects)
        if (object && object->ActiveInHierarchy() && object->Tag() == tag)
            return object.get();
    return nullptr;
}

void Scene::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const
{
    // Appends to out without clearing it, so a reused vector must be emptied by the caller.
    for (const auto& object : _objects)
        if (object && object->ActiveInHierarchy() && object->Tag() == tag)
            out.push_back(object.get());
}

void Scene::Roots(std::vector<GameObject*>& out) const
{
    // Inactive roots are included, and out is appended to here as well.
    for (const auto& object : _objects)
        if (object && !object->transform().Parent() && !object->IsDestroying())
            out.push_back(object.get());
}

} // namespace Orvel

#include "devtools/debugmenu/KorvaDebugMenu_SceneHierarchy.h"

#include "devtools/debugmenu/KorvaDebugMenuManager.h"

#include "core/extensions/ExtensionsScene.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cctype>

namespace KorvaEngine
{
namespace
{
bool NameLessCaseInsensitive(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) {
                                            return std::tolower(static_cast<unsigned char>(x)) <
                                                   std::tolower(static_cast<unsigned char>(y));
                                        });
}
} // namespace

KorvaDebugMenu_SceneHierarchy::KorvaDebugMenu_SceneHierarchy(std::string menuName)
    : KorvaDebugMenu(menuName), _menuName(std::move(menuName))
{
}

void KorvaDebugMenu_SceneHierarchy::OnPreShow()
{
    GatherRoots();
    RebuildButtons();
}

void KorvaDebugMenu_SceneHierarchy::GatherRoots()
{
    _rootObjects.clear();
    Orvel::Scene* scene = Orvel::Scene::Current();
    if (!scene)
        return;
    std::vector<Orvel::GameObject*> roots;
    scene->Roots(roots);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Orvel::GameObject* a, const Orvel::GameObject* b)
                     { return NameLessCaseInsensitive(a->Name(), b->Name()); });
    for (Orvel::GameObject* root : roots)
        _rootObjects.emplace_back(root);
}

void KorvaDebugMenu_SceneHierarchy::Browse(Orvel::GameObject* object)
{
    if (_browsing == (object != nullptr) && _currObj.Get() == object)
        return;
    _currObj = object;
    _browsing = object != nullptr;
    _pTitle(object ? _menuName + ": " + Extensions::GetFullName(object, "/") : _menuName);
    if (!object)
        GatherRoots();
    RebuildButtons();
    RecalculateSizes();
}

void KorvaDebugMenu_SceneHierarchy::RebuildButtons()
{
    for (const KorvaDebugMenuButton* button : _myButtons)
        RemoveButton(button);
    _myButtons.clear();
    Orvel::GameObject* current = _currObj.Get();
    if (!current)
    {
        _browsing = false;
        for (const auto& root : _rootObjects)
        {
            if (Orvel::GameObject* object = root.Get())
                _myButtons.push_back(AddButton(object->Name(), [this, ref = root] { Browse(ref.Get()); }));
        }
        return;
    }
    const Orvel::Ref<Orvel::GameObject> handle(current);
    _myButtons.push_back(AddButton(
        [handle]
        {
            const Orvel::GameObject* object = handle.Get();
            return std::string(object && object->ActiveSelf() ? BUTTON_LABEL_ON : BUTTON_LABEL_OFF);
        },
        [handle]
        {
            if (Orvel::GameObject* object = handle.Get()) // it may have been destroyed meanwhile
                object->SetActive(!object->ActiveSelf());
        }));
    _myButtons.push_back(AddButton(PARENT_BUTTON_LABEL,
                                   [this, handle]
                                   {
                                       Orvel::GameObject* object = handle.Get();
                                       Orvel::Transform* parent =
                                           object ? object->transform().Parent() : nullptr;
                                       Browse(parent ? &parent->gameObject() : nullptr);
                                   }));
    Orvel::Transform& transform = current->transform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
    {
        Orvel::GameObject& child = transform.Child(i)->gameObject();
        _myButtons.push_back(AddButton(child.Name(),
                                       [this, ref = Orvel::Ref<Orvel::GameObject>(&child)]
                                       {
                                           if (Orvel::GameObject* object = ref.Get())
                                               Browse(object);
                                       }));
    }
    for (const auto& component : current->Components())
    {
        const std::string className = component->Type() ? component->Type()->name : std::string("Component");
        _myButtons.push_back(AddButton("# " + className,
                                       [this, ref = Orvel::Ref<Orvel::Component>(component.get())]
                                       {
                                           if (Orvel::Component* c = ref.Get())
                                               OpenViewer(c);
                                       }));
    }
}

void KorvaDebugMenu_SceneHierarchy::OpenViewer(Orvel::Component* component)
{
    _componentMenu.Reset();
    const std::string className = component->Type() ? component->Type()->name : std::string("Component");
    _componentMenu.SetTarget(Extensions::GetFullName(&component->gameObject(), "/") + "/" + className,
                             component);
    if (KorvaDebugMenuManager* manager = KorvaDebugMenuManager::FindInstance())
        manager->NavigateTo(_componentMenu);
}

} // namespace KorvaEngine

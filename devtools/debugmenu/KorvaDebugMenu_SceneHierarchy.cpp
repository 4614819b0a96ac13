/*
 * Lets the user walk the scene's object tree with buttons: a sorted root list first, then the
 * children and components of the object browsed. The state is the browsed object, the page number
 * and the gathered roots, and RebuildButtons turns that state into the buttons of one page.
 * Browse, BrowseUp and ShowPage change the state and then rebuild, so the roots must be gathered
 * before a rebuild that shows the root list. Pressing a component hands it to the embedded viewer
 * menu, which the live manager then opens on top of this one.
 */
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
// The casts to unsigned char are required: std::tolower is undefined for a negative char, which a
// non-ASCII byte in a name can be.
bool NameLessCaseInsensitive(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) {
                                            return std::tolower(static_cast<unsigned char>(x)) <
                                                   std::tolower(static_cast<unsigned char>(y));
                                        });
}
// Buttons before the list: "..." on the root list; "...", the active switch and "^" on an object.
constexpr int kRootListHeadButtons = 1;
// RebuildButtons adds two of these three itself, the switch and "^". The counts feed
// EntriesPerPage, so a further fixed button needs its count raised here, or a full page no longer
// fits the grid.
constexpr int kObjectHeadButtons = 3;
} // namespace

KorvaDebugMenu_SceneHierarchy::KorvaDebugMenu_SceneHierarchy(std::string menuName)
    : KorvaDebugMenu(menuName), _menuName(std::move(menuName))
{
}

// The browsed object and page are kept, so reopening the menu returns to the same place with fresh
// entries. If that object has been destroyed meanwhile, the rebuild falls back to the root list
// gathered just before.
void KorvaDebugMenu_SceneHierarchy::OnPreShow()
{
    GatherRoots();
    RebuildButtons();
}

// Clearing comes first, so without a current scene the list is empty rather than left over from
// the last one. The stable sort keeps roots whose names differ only in case in the order the scene
// gave them.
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

void KorvaDebugMenu_SceneHierarchy::Browse(Orvel::GameObject* object, int page)
{
    // _browsing tells a destroyed object from the root list, as the handle gives null for both.
    // After a destruction it is still true, so a request for the root list is carried out instead
    // of being taken for the current view.
    if (_browsing == (object != nullptr) && _currObj.Get() == object && _page == page)
        return;
    if (!object)
        GatherRoots();
    BrowseTo(object, page);
}

// The caller gathers the roots first when object is null. The page may be out of range here, since
// RebuildButtons wraps it into the valid pages.
void KorvaDebugMenu_SceneHierarchy::BrowseTo(Orvel::GameObject* object, int page)
{
    _currObj = object;
    _browsing = object != nullptr;
    _page = page;
    _pTitle(object ? _menuName + ": " + Extensions::GetFullName(object, "/") : _menuName);
    RebuildButtons();
    RecalculateSizes();
}

// A destroyed object has no parent to find, so stepping up from it leads to the root list.
void KorvaDebugMenu_SceneHierarchy::BrowseUp(const Orvel::Ref<Orvel::GameObject>& from)
{
    const Orvel::GameObject* object = from.Get();
    Orvel::Transform* parentTransform = object ? object->transform().Parent() : nullptr;
    Orvel::GameObject* parent = parentTransform ? &parentTransform->gameObject() : nullptr;
    // The page that holds the object stepped up from.
    int index = -1;
    int page = 0;
    if (parent)
    {
        for (std::size_t i = 0; i < parentTransform->ChildCount() && index < 0; ++i)
            if (&parentTransform->Child(i)->gameObject() == object)
                index = static_cast<int>(i);
        // Children and components are counted together, as in RebuildButtons, so both agree on the
        // page size. With a 6 by 4 grid and 50 entries a page holds 19, so the child at index 20
        // is on page 20 / 19 = 1, the second one.
        const int entries = static_cast<int>(parentTransform->ChildCount() + parent->Components().size());
        if (index >= 0)
            page = index / EntriesPerPage(kObjectHeadButtons, entries);
    }
    else
    {
        GatherRoots();
        for (std::size_t i = 0; i < _rootObjects.size() && index < 0; ++i)
            if (_rootObjects[i].Get() == object)
                index = static_cast<int>(i);
        if (index >= 0)
            page = index / EntriesPerPage(kRootListHeadButtons, static_cast<int>(_rootObjects.size()));
    }
    BrowseTo(parent, page);
}

// With 24 cells and one head button the room is 23: a list of 23 fits on one page, while 24
// entries get 21 per page and so two pages. The result is at least 1, even for an empty list or a
// tiny grid, because callers divide by it.
int KorvaDebugMenu_SceneHierarchy::EntriesPerPage(int headButtons, int entryCount) const
{
    const int room = _pColumnCount() * _pRowCount() - headButtons;
    if (entryCount <= room)
        return std::max(entryCount, 1);
    return std::max(room - 2, 1); // two cells turn the page
}

void KorvaDebugMenu_SceneHierarchy::ShowPage(int page)
{
    _page = page;
    RebuildButtons();
    RecalculateSizes();
}

void KorvaDebugMenu_SceneHierarchy::RebuildButtons()
{
    // The list holds just the buttons made here, so buttons that other code put on the menu, such
    // as "...", stay.
    for (const KorvaDebugMenuButton* button : _myButtons)
        RemoveButton(button);
    _myButtons.clear();
    Orvel::GameObject* current = _currObj.Get();
    if (!current)
        _browsing = false;
    else
    {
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
        _myButtons.push_back(AddButton(PARENT_BUTTON_LABEL, [this, handle] { BrowseUp(handle); }));
    }

    const int childCount = current ? static_cast<int>(current->transform().ChildCount()) : 0;
    const int entryCount = current ? childCount + static_cast<int>(current->Components().size())
                                   : static_cast<int>(_rootObjects.size());
    const int perPage = EntriesPerPage(current ? kObjectHeadButtons : kRootListHeadButtons, entryCount);
    // Rounds up: 50 entries at 19 per page give 68 / 19 = 3 pages. An empty list still counts as
    // one page, which keeps the modulo below from dividing by zero.
    _pageCount = std::max(1, (entryCount + perPage - 1) / perPage);
    // The second addition is needed because % keeps the sign in C++: page -1 of 3 becomes (-1 + 3)
    // % 3 = 2, the last page.
    _page = (_page % _pageCount + _pageCount) % _pageCount; // turning past either end wraps round
    if (_pageCount > 1)
    {
        _myButtons.push_back(AddButton(PREVIOUS_PAGE_LABEL, [this] { ShowPage(_page - 1); }));
        _myButtons.push_back(AddButton(NEXT_PAGE_LABEL, [this] { ShowPage(_page + 1); }));
    }
    const int first = _page * perPage;
    const int last = std::min(entryCount, first + perPage);
    for (int i = first; i < last; ++i)
    {
        if (!current)
        {
            // A root destroyed since the gathering gets no button but still counts as an entry, so
            // its page shows one fewer.
            const Orvel::Ref<Orvel::GameObject>& root = _rootObjects[static_cast<std::size_t>(i)];
            if (Orvel::GameObject* object = root.Get())
                _myButtons.push_back(AddButton(object->Name(), [this, ref = root] { Browse(ref.Get()); }));
        }
        else if (i < childCount)
        {
            // Children take the indices below childCount and components the rest, so a page can
            // hold the last children and the first components.
            Orvel::GameObject& child = current->transform().Child(static_cast<std::size_t>(i))->gameObject();
            _myButtons.push_back(AddButton(child.Name(),
                                           [this, ref = Orvel::Ref<Orvel::GameObject>(&child)]
                                           {
                                               if (Orvel::GameObject* object = ref.Get())
                                                   Browse(object);
                                           }));
        }
        else
        {
            Orvel::Component* component =
                current->Components()[static_cast<std::size_t>(i - childCount)].get();
            const std::string className =
                component->Type() ? component->Type()->name : std::string("Component");
            _myButtons.push_back(AddButton("# " + className,
                                           [this, ref = Orvel::Ref<Orvel::Component>(component)]
                                           {
                                               if (Orvel::Component* c = ref.Get())
                                                   OpenViewer(c);
                                           }));
        }
    }
    // The range is shown counting from 1: the second of three pages of 19 reads "Page 2 of 3:
    // 20-38 of 50". A single page clears the text.
    _pInfoText(_pageCount > 1 ? "Page " + std::to_string(_page + 1) + " of " + std::to_string(_pageCount) +
                                    ": " + std::to_string(first + 1) + "-" + std::to_string(last) + " of " +
                                    std::to_string(entryCount)
                              : std::string());
}

// The viewer is emptied first because SetTarget ignores a path equal to the one on top. Two
// components of one class on the same object share a path, so without the reset the second would
// still show the first.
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

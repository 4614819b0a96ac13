#pragma once
// The scene browser: the root objects of the scene sorted by name, then, for a browsed object, its
// active switch, "^" to its parent, its children and its components (which open the object viewer).
// Objects are held through weak handles, so a destroyed object is never touched.
//
// Long lists are paged: when the roots, or a browsed object's children and components, do not fit in the
// button grid, only one page of them has buttons, with "<<" and ">>" to turn the page (wrapping round at
// either end) and the page shown in the information area. The grid is drawn immediately each frame, so
// a page of buttons is what a pooled list would keep alive: the buttons on screen and no others.

#include "devtools/debugmenu/KorvaDebugMenu.h"
#include "devtools/debugmenu/KorvaDebugMenu_SystemObject.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

#include <vector>

namespace KorvaEngine
{

class KorvaDebugMenu_SceneHierarchy final : public KorvaDebugMenu
{
public:
    static constexpr const char* PARENT_BUTTON_LABEL = "^";
    static constexpr const char* BUTTON_LABEL_ON = "[ON]";
    static constexpr const char* BUTTON_LABEL_OFF = "[OFF]";
    static constexpr const char* PREVIOUS_PAGE_LABEL = "<<";
    static constexpr const char* NEXT_PAGE_LABEL = ">>";

    explicit KorvaDebugMenu_SceneHierarchy(std::string menuName);

    /// Browses object (none: the root list), showing the given page of its list.
    void Browse(Orvel::GameObject* object, int page = 0);
    Orvel::GameObject* _pCurrentObject() const { return _currObj.Get(); }
    int _pPage() const { return _page; }
    int _pPageCount() const { return _pageCount; }
    KorvaDebugMenu_SystemObject& _pComponentMenu() { return _componentMenu; }

    void OnPreShow() override;

private:
    void GatherRoots();
    void BrowseTo(Orvel::GameObject* object, int page);
    /// Browses the parent of from (the root list for a root), on the page that holds from.
    void BrowseUp(const Orvel::Ref<Orvel::GameObject>& from);
    void RebuildButtons();
    /// Buttons each page holds for a list of entryCount after headButtons fixed ones (all when they fit).
    int EntriesPerPage(int headButtons, int entryCount) const;
    void ShowPage(int page);
    void OpenViewer(Orvel::Component* component);

    std::string _menuName;
    std::vector<Orvel::Ref<Orvel::GameObject>> _rootObjects;
    Orvel::Ref<Orvel::GameObject> _currObj;
    bool _browsing = false;
    int _page = 0;
    int _pageCount = 1;
    std::vector<const KorvaDebugMenuButton*> _myButtons;
    KorvaDebugMenu_SystemObject _componentMenu{"COMPONENT"};
};

} // namespace KorvaEngine

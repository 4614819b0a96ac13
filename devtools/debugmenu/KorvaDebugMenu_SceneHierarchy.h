#pragma once
// The scene browser: the root objects of the scene sorted by name, then, for a browsed object, its
// active switch, "^" to its parent, its children and its components (which open the object viewer).
// Objects are held through weak handles, so a destroyed object is never touched.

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

    explicit KorvaDebugMenu_SceneHierarchy(std::string menuName);

    /// Browses object (none: the root list).
    void Browse(Orvel::GameObject* object);
    Orvel::GameObject* _pCurrentObject() const { return _currObj.Get(); }
    KorvaDebugMenu_SystemObject& _pComponentMenu() { return _componentMenu; }

    void OnPreShow() override;

private:
    void GatherRoots();
    void RebuildButtons();
    void OpenViewer(Orvel::Component* component);

    std::string _menuName;
    std::vector<Orvel::Ref<Orvel::GameObject>> _rootObjects;
    Orvel::Ref<Orvel::GameObject> _currObj;
    bool _browsing = false;
    std::vector<const KorvaDebugMenuButton*> _myButtons;
    KorvaDebugMenu_SystemObject _componentMenu{"COMPONENT"};
};

} // namespace KorvaEngine

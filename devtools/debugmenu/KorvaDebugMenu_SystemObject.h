#pragma once
// The object viewer: shows a component's registered fields (through the engine's type registry) and walks
// into a field's value, a list's elements or an object's members, keeping a stack of what was viewed so
// "<--" steps back. The component is held through a weak handle: once it is destroyed the page shows
// "null". Fields registered as secret (tokens, e-mail addresses) show as "•••".

#include "devtools/debugmenu/KorvaDebugMenu.h"

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KorvaEngine
{

class KorvaDebugMenu_SystemObject final : public KorvaDebugMenu
{
public:
    static constexpr const char* SECRET_MASK = "•••";
    static constexpr const char* BACK_TEXT = "<--";

    explicit KorvaDebugMenu_SystemObject(std::string menuName);

    /// Views a component under path; nothing when path is the current one.
    void SetTarget(std::string path, Orvel::Component* component);
    /// Views a value (a field's, an element's) under path with its type name.
    void SetTarget(std::string path, std::string typeName, nlohmann::json value);
    void SetTargetPrevious();
    void Reset();
    int _pStackDepth() const { return static_cast<int>(_stack.size()); }

    /// Marks a field of a registered type as secret: its value is never shown.
    static void RegisterSecretField(std::string typeName, std::string fieldName);
    static bool IsSecretField(std::string_view typeName, std::string_view fieldName);

    /// The viewed thing's text ("null" when there is none).
    std::string TargetText() const;

private:
    struct Entry
    {
        std::string path;
        std::string typeName;
        Orvel::Ref<Orvel::Component> component;
        bool isComponent = false;
        nlohmann::json value;
    };

    void Refresh();
    void RebuildButtons();
    const Entry* Current() const { return _stack.empty() ? nullptr : &_stack.back(); }

    std::vector<Entry> _stack;
    std::vector<const KorvaDebugMenuButton*> _myButtons;
};

} // namespace KorvaEngine

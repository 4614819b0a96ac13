/*
 * Shows a component, or a value reached from one, as text with a button for each part that can be
 * opened. The targets form a stack: pressing a part pushes a new entry, and the back button pops
 * it. SetTarget, SetTargetPrevious and Reset change the stack and then call Refresh, which derives
 * the title, buttons and text from the top entry. Component text is read from the live object,
 * while a value opened from it is a copy taken when its button was made. Fields registered as
 * secret, a list shared by all viewers, are masked in the text and get no button.
 */
#include "devtools/debugmenu/KorvaDebugMenu_SystemObject.h"

#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <utility>

namespace KorvaEngine
{
namespace
{
// A static inside a function is built at the first call, so a field can be registered during
// static initialisation, whatever order the source files are initialised in.
std::vector<std::pair<std::string, std::string>>& SecretFields()
{
    static std::vector<std::pair<std::string, std::string>> fields;
    return fields;
}

// A string at the top is shown without quotes, while other values, including strings inside
// arrays, are written as one line of JSON. The replace handler puts a substitute character in
// place of invalid UTF-8, where the default would throw.
std::string ViewerValueText(const nlohmann::json& value)
{
    return value.is_string() ? value.get<std::string>()
                             : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
} // namespace

KorvaDebugMenu_SystemObject::KorvaDebugMenu_SystemObject(std::string menuName)
    : KorvaDebugMenu(std::move(menuName))
{
    AddInfoTextFunction([this] { return TargetText(); });
}

// Registering the same pair twice has no effect. The check has to come before the moves, which
// leave both names unusable.
void KorvaDebugMenu_SystemObject::RegisterSecretField(std::string typeName, std::string fieldName)
{
    if (!IsSecretField(typeName, fieldName))
        SecretFields().emplace_back(std::move(typeName), std::move(fieldName));
}

// Both names must match exactly, including case, and the type name is the one the type registry
// gives.
bool KorvaDebugMenu_SystemObject::IsSecretField(std::string_view typeName, std::string_view fieldName)
{
    const auto& fields = SecretFields();
    return std::any_of(fields.begin(), fields.end(),
                       [&](const auto& f) { return f.first == typeName && f.second == fieldName; });
}

// The path is the identity of a target: the same path as the top entry is ignored, even with
// another component. The type name is stored now, so the title still shows it after the component
// is gone.
void KorvaDebugMenu_SystemObject::SetTarget(std::string path, Orvel::Component* component)
{
    if (Current() && Current()->path == path)
        return;
    Entry entry;
    entry.path = std::move(path);
    entry.typeName = component && component->Type() ? component->Type()->name : std::string();
    entry.component = component;
    entry.isComponent = true;
    _stack.push_back(std::move(entry));
    Refresh();
}

// The parameters are copies, so they stay valid while Refresh removes the button whose action
// supplied them.
void KorvaDebugMenu_SystemObject::SetTarget(std::string path, std::string typeName, nlohmann::json value)
{
    if (Current() && Current()->path == path)
        return;
    Entry entry;
    entry.path = std::move(path);
    entry.typeName = std::move(typeName);
    entry.value = std::move(value);
    _stack.push_back(std::move(entry));
    Refresh();
}

void KorvaDebugMenu_SystemObject::SetTargetPrevious()
{
    if (_stack.empty())
        return;
    _stack.pop_back();
    Refresh();
}

// Leaves no target, which gives an empty title, no buttons from this class and the text "null".
void KorvaDebugMenu_SystemObject::Reset()
{
    _stack.clear();
    Refresh();
}

// Reads the component again at each call, so a refresh shows its current values, or "null" once it
// has been destroyed.
std::string KorvaDebugMenu_SystemObject::TargetText() const
{
    const Entry* entry = Current();
    if (!entry)
        return "null";
    if (!entry->isComponent)
        return ViewerValueText(entry->value);
    Orvel::Component* component = entry->component.Get();
    if (!component || !component->Type())
        return "null";
    const Orvel::TypeInfo& type = *component->Type();
    std::string text = type.name + NEW_LINE;
    // The getters expect the address of the described type, which can differ from the component
    // pointer. Without a conversion function the component's own address is used.
    void* instance = type.fromComponent ? type.fromComponent(component) : component;
    for (const Orvel::FieldInfo& field : type.fields)
    {
        // The secret test comes first, so the getter of a secret field is not called at all. A
        // field without a getter shows "?".
        text += field.name + ": ";
        text += IsSecretField(type.name, field.name) ? std::string(SECRET_MASK)
                : field.get                          ? ViewerValueText(field.get(instance))
                                                     : std::string("?");
        text += NEW_LINE;
    }
    return text;
}

// The sizes are recalculated last, when title, buttons and text are already those of the new
// target.
void KorvaDebugMenu_SystemObject::Refresh()
{
    const Entry* entry = Current();
    _pTitle(!entry                    ? std::string()
            : entry->typeName.empty() ? entry->path
                                      : entry->path + " (" + entry->typeName + ")");
    RebuildButtons();
    RefreshText();
    RecalculateSizes();
}

void KorvaDebugMenu_SystemObject::RebuildButtons()
{
    for (const KorvaDebugMenuButton* button : _myButtons)
        RemoveButton(button);
    _myButtons.clear();
    // With one entry there is nothing to step back to inside the viewer, so the back button
    // appears from the second level on.
    if (_stack.size() > 1)
        _myButtons.push_back(AddButton(BACK_TEXT, [this] { SetTargetPrevious(); }));
    const Entry* entry = Current();
    if (!entry)
        return;
    // Copied because the actions run after this call, when the entry may have moved or been popped
    // from the stack.
    const std::string path = entry->path;
    if (entry->isComponent)
    {
        Orvel::Component* component = entry->component.Get();
        if (!component || !component->Type())
            return;
        const Orvel::TypeInfo& type = *component->Type();
        void* instance = type.fromComponent ? type.fromComponent(component) : component;
        for (const Orvel::FieldInfo& field : type.fields)
        {
            if (IsSecretField(type.name, field.name) || !field.get)
                continue; // a secret is not walked into either
            // The action carries this value with it, so the page it opens shows the field as it
            // was when the buttons were built, even if the component has changed since.
            nlohmann::json value = field.get(instance);
            _myButtons.push_back(AddButton(field.name, [this, path, name = field.name,
                                                        typeName = field.typeName, value = std::move(value)]
                                           { SetTarget(path + "." + name, typeName, value); }));
        }
        return;
    }
    // Arrays and objects get a button per part. A plain number, string or null has nothing to
    // open, so its page has at most the back button.
    const nlohmann::json& value = entry->value;
    if (value.is_array())
    {
        for (std::size_t i = 0; i < value.size(); ++i)
        {
            // This is the JSON kind, such as "number" or "object", as a nested value has no
            // registered type. Element 2 of a target with the path "A/B.items" opens as
            // "A/B.items[2] (number)".
            const std::string elementType = value[i].type_name();
            _myButtons.push_back(
                AddButton("Element " + std::to_string(i), [this, path, i, elementType, element = value[i]]
                          { SetTarget(path + "[" + std::to_string(i) + "]", elementType, element); }));
        }
    }
    else if (value.is_object())
    {
        for (const auto& [key, member] : value.items())
        {
            _myButtons.push_back(
                AddButton(key, [this, path, key = key, typeName = std::string(member.type_name()), member]
                          { SetTarget(path + "." + key, typeName, member); }));
        }
    }
}

} // namespace KorvaEngine

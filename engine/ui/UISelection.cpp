/*
 * Holds the selection in one file-wide reference and sends its change events. Set stores the new
 * object first, then Send walks the components of the old object and after that those of the new
 * one. A flag held during both passes refuses nested calls to Set.
 */
#include "engine/ui/UISelection.h"

#include "engine/core/Log.h"
#include "engine/ui/UIPointerHandler.h"

namespace Orvel
{
namespace
{
Ref<GameObject> g_selected;
bool g_changing = false;

void Send(GameObject* target, GameObject* selected, bool select)
{
    if (!target)
        return;
    const Ref<GameObject> alive(target);
    UIEventData data;
    data.selectedObject = selected;
    const auto& components = target->Components();
    // The size is read again each round, and a target destroyed by a handler ends the loop.
    for (std::size_t i = 0; alive && i < components.size(); ++i)
    {
        Component* c = components[i].get();
        if (!c->IsActiveAndEnabled())
            continue;
        if (auto* handler = dynamic_cast<UISelectHandler*>(c))
        {
            if (select)
                handler->OnSelect(data);
            else
                handler->OnDeselect(data);
        }
    }
}
} // namespace

GameObject* UISelection::Current() { return g_selected.Get(); }

bool UISelection::Set(GameObject* object)
{
    if (g_changing)
    {
        LogError("[UISelection] cannot select '" + (object ? object->Name() : std::string("none")) +
                 "' while the selection is changing");
        return false;
    }
    GameObject* old = g_selected.Get();
    if (old == object)
        return true;
    g_changing = true;
    // Stored before any event goes out, so a deselect handler that asks Current already gets the
    // new object.
    g_selected = object;
    Send(old, object, false);
    Send(object, object, true);
    g_changing = false;
    return true;
}

} // namespace Orvel

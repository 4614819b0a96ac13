/*
 * Gathers a screen's input controls into a list of element references and passes requests, actions
 * and searches on to them. The constructor fills the list; the later walks resolve each reference
 * and skip those that give null. A destroyed element therefore keeps its place in the list and
 * still counts in _pCount.
 */
#include "ui/elements/ScreenInputElements.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "ui/elements/ScreenButton.h"
#include "ui/elements/ScreenGenericInputElement.h"

#include <string>

ScreenInputElements::ScreenInputElements(IScreen* screen) : _screen(screen)
{
    if (!_screen || !_screen->_pScreenObject())
    {
        Orvel::LogError(std::string(LOG_TAG) + "screen is null");
        return;
    }
    FindElements();
}

void ScreenInputElements::FindElements()
{
    Orvel::GameObject& root = *_screen->_pScreenObject();
    _elements.clear();

    std::vector<Orvel::Button*> buttons;
    root.GetComponentsInChildren<Orvel::Button>(buttons, true);
    for (Orvel::Button* button : buttons)
    {
        Orvel::GameObject& object = button->gameObject();
        ScreenButton* element = object.GetComponent<ScreenButton>();
        if (!element)
            element = object.AddComponent<ScreenButton>();
        _elements.emplace_back(element);
    }

    std::vector<Orvel::Selectable*> controls;
    root.GetComponentsInChildren<Orvel::Selectable>(controls, true);
    for (Orvel::Selectable* control : controls)
    {
        // The search for Selectable also returns the buttons. The first pass has covered them, and
        // without this check they would get a second, generic element.
        if (dynamic_cast<Orvel::Button*>(control))
            continue;
        Orvel::GameObject& object = control->gameObject();
        ScreenGenericInputElement* element = object.GetComponent<ScreenGenericInputElement>();
        if (!element)
        {
            element = object.AddComponent<ScreenGenericInputElement>();
            // Only an element added here is given its control; one already on the object keeps
            // whatever control was set on it.
            element->SetCoreInputImpl(control);
        }
        _elements.emplace_back(element);
    }
}

void ScreenInputElements::RequestDisableElements(bool wantDisabled, const KorvaEngine::RequestSource& context)
{
    for (const auto& ref : _elements)
        if (ScreenInputElementBase* element = ref.Get())
            element->RequestDisableInput(wantDisabled, context);
}

void ScreenInputElements::ForEachElement(const DElementAction& action) const
{
    // Calling an empty std::function throws, so it is turned away before the walk.
    if (!action)
        return;
    for (const auto& ref : _elements)
        if (ScreenInputElementBase* element = ref.Get())
            action(*element);
}

ScreenInputElementBase* ScreenInputElements::FindElement(const DElementPredicate& pred) const
{
    if (!pred)
        return nullptr;
    for (const auto& ref : _elements)
        if (ScreenInputElementBase* element = ref.Get())
            if (pred(*element))
                return element;
    return nullptr;
}

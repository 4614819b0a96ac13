/*
 * Turns each frame's axes and action button into calls on the shared navigator, and turns its
 * focus changes back into a marker and select or deselect events. ProcessInput changes the focus
 * through ScreenElementLinks; the resulting event comes back to OnFocusChanged, which updates the
 * marker and both buttons. Switching navigation on or off goes through the request object, whose
 * callback is the private _pIsEnabled.
 */
#include "ui/navigation/ScreenDpadNavManager.h"

#include "ui/navigation/ScreenElementLinks.h"
#include "ui/navigation/SimulateButtonPress.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIEventData.h"

#include <string>
#include <vector>

ORVEL_REGISTER_TYPE(ScreenDpadNavManager, Orvel::Behaviour)
{
    ReflectSingletonFields(type);
    type.Field("_selectorObj", &ScreenDpadNavManager::_selectorObj);
}

void ScreenDpadNavManager::OnInitialise()
{
    _enableRequests = std::make_unique<KorvaEngine::BooleanStateRequests>(
        [this](bool state) { _pIsEnabled(state); }, [this] { return _isEnabled; }, true);
    _analogDpad = std::make_unique<KorvaEngine::AnalogDpad>("Horizontal", "Vertical", 0.9f);
    if (Orvel::GameObject* object = _selectorObj.Get())
    {
        // ISelector is not a component type, so the components are searched by cast and the first
        // match is used. Its id is kept beside the raw pointer so that RefreshSelector can tell
        // whether the component still exists.
        std::vector<Orvel::Component*> components;
        object->GetComponents(components);
        for (Orvel::Component* c : components)
            if (auto* selector = dynamic_cast<ISelector*>(c))
            {
                _selector = selector;
                _selectorId = c->Id();
                break;
            }
    }
    if (_selector)
        _selector->SetVisible(false);
    _onFocusChangedId = ScreenElementLinks::_pOnFocusElementChanged().Add(
        [this](Orvel::Graphic* oldWidget, Orvel::Graphic* newWidget)
        { OnFocusChanged(oldWidget, newWidget); });
}

void ScreenDpadNavManager::OnDestroyed()
{
    // The focus event is never freed and its handler captures this, so a handler left behind would
    // be called on a destroyed object.
    if (_onFocusChangedId)
        ScreenElementLinks::_pOnFocusElementChanged().Remove(_onFocusChangedId);
    _onFocusChangedId = 0;
    KorvaMonoSingleton::OnDestroyed();
}

void ScreenDpadNavManager::_pIsEnabled(bool isEnabled)
{
    if (isEnabled == _isEnabled)
        return;
    Orvel::Log(std::string(LOG_TAG) + "isEnabled: " + (isEnabled ? "True" : "False"));
    // The flag changes before the refreshes because both read it: switching off hides the marker
    // and sends the focused button a deselect.
    _isEnabled = isEnabled;
    RefreshSelector();
    RefreshAppearance(ScreenElementLinks::_pFocusElement());
}

void ScreenDpadNavManager::DisableDpadNavigation(const KorvaEngine::RequestSource& source, int priority)
{
    if (_enableRequests)
        _enableRequests->RequestState(true, source, priority, false);
}

void ScreenDpadNavManager::ReenableDpadNavigation(const KorvaEngine::RequestSource& source, int priority)
{
    // Withdraws the request made by DisableDpadNavigation. The requested state is false in both
    // calls; only the first argument differs.
    if (_enableRequests)
        _enableRequests->RequestState(false, source, priority, false);
}

void ScreenDpadNavManager::OnFrameStep()
{
    ProcessInput(Orvel::Input::GetAxis("Horizontal"), Orvel::Input::GetAxis("Vertical"),
                 Orvel::Input::ButtonHeld("A"));
}

void ScreenDpadNavManager::ProcessInput(float horizontal, float vertical, bool isActionHeld)
{
    if (!_isEnabled || !_analogDpad)
        return;
    // Runs before the input is read, so a press in this frame already acts on a valid focus.
    ScreenElementLinks::_pDpadUI().CheckFocus();
    _analogDpad->OnUpdate(horizontal, vertical);
    // The press history advances even when there is no focus. If "A" is held in frames 1 to 3 and
    // a focus appears in frame 2, both flags are true by then and the button is not pressed.
    _wasPressedAction = _isPressedAction;
    _isPressedAction = isActionHeld;
    // Without a focus there is nothing to move or press (and no warning each frame a key is held).
    if (!ScreenElementLinks::_pDpadUI()._pFocusElement())
        return;
    if (_analogDpad->_pIsJustPressedUp())
        ScreenElementLinks::ChangeFocus({0.0f, 1.0f});
    else if (_analogDpad->_pIsJustPressedDown())
        ScreenElementLinks::ChangeFocus({0.0f, -1.0f});
    else if (_analogDpad->_pIsJustPressedLeft())
        ScreenElementLinks::ChangeFocus({-1.0f, 0.0f});
    else if (_analogDpad->_pIsJustPressedRight())
        ScreenElementLinks::ChangeFocus({1.0f, 0.0f});
    else if (_pIsJustPressedAction())
        AttemptPressSelectedButton();
}

void ScreenDpadNavManager::AttemptPressSelectedButton()
{
    // The method is public, so it checks the state itself instead of relying on ProcessInput.
    if (!_isEnabled)
    {
        Orvel::LogError(std::string(LOG_TAG) + "Can not press button when system disabled");
        return;
    }
    Orvel::Graphic* focus = ScreenElementLinks::_pFocusElement();
    // A focused control without a Button, or no focus at all, makes this do nothing.
    if (Orvel::Button* button = focus ? focus->gameObject().GetComponent<Orvel::Button>() : nullptr)
        KorvaEngine::SimulateButtonPress::SimulateButtonPressAttempt(*button);
}

void ScreenDpadNavManager::SetSelector(ISelector* selector)
{
    if (selector == _selector)
        return;
    // The old selector may have been destroyed with its object, so its id is looked up before the
    // pointer is used.
    if (_selector && Orvel::Object::Find(_selectorId))
        _selector->SetVisible(false);
    _selector = selector;
    auto* asObject = dynamic_cast<Orvel::Object*>(selector);
    // A selector that is not an engine object gets the empty id, which makes RefreshSelector skip
    // the lookup.
    _selectorId = asObject ? asObject->Id() : Orvel::ObjectId{};
    RefreshSelector();
}

void ScreenDpadNavManager::RefreshSelector()
{
    // A selector that is a scene component may be gone; one given as a plain object is trusted.
    if (!_selector || (_selectorId.generation != 0 && !Orvel::Object::Find(_selectorId)))
        return;
    Orvel::Graphic* focus = ScreenElementLinks::_pFocusElement();
    const bool isVisible = _isEnabled && focus;
    _selector->SetVisible(isVisible);
    if (isVisible)
        _selector->SelectWidget(focus);
}

// Chooses the event by comparing with the current focus, so one method serves both sides of a
// change: the navigator has already stored the new focus, and the old widget therefore gets
// OnDeselect and the new one OnSelect. While navigation is off, both get OnDeselect.
void ScreenDpadNavManager::RefreshAppearance(Orvel::Graphic* graphic)
{
    Orvel::Button* button = graphic ? graphic->gameObject().GetComponent<Orvel::Button>() : nullptr;
    if (!button)
        return;
    Orvel::Graphic* focus = ScreenElementLinks::_pFocusElement();
    Orvel::UIEventData data;
    data.selectedObject = focus ? &focus->gameObject() : nullptr;
    if (_isEnabled && graphic == focus)
        button->OnSelect(data);
    else
        button->OnDeselect(data);
}

void ScreenDpadNavManager::OnFocusChanged(Orvel::Graphic* oldWidget, Orvel::Graphic* newWidget)
{
    RefreshSelector();
    RefreshAppearance(oldWidget);
    RefreshAppearance(newWidget);
}

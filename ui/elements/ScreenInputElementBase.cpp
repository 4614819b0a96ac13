/*
 * Resolves the input requests of many sources into one state and applies it to the driven control.
 * Requests go into a request object whose callbacks read _isInputEnabled and call SetInputEnabled;
 * from there the state passes through the virtual SetInputEnabledImpl to the control, and then the
 * listeners are told. The request methods run CheckInitialiseElement first, because the request
 * object is made by InitialiseInputElement.
 */
#include "ui/elements/ScreenInputElementBase.h"

#include "engine/core/Log.h"
#include "engine/ui/Selectable.h"

ORVEL_REGISTER_TYPE(ScreenInputElementBase, ScreenElementBase)
{
    type.Field("_isAllowAnonymousInputDisable", &ScreenInputElementBase::_isAllowAnonymousInputDisable)
        .Field("_isForceTweenedInOnInputEnabled", &ScreenInputElementBase::_isForceTweenedInOnInputEnabled);
}

ScreenInputElementBase::~ScreenInputElementBase() = default;

void ScreenInputElementBase::OnInitialiseElement()
{
    ScreenElementBase::OnInitialiseElement();
    InitialiseInputElement();
}

void ScreenInputElementBase::InitialiseInputElement()
{
    _isInputEnabledRequests = std::make_unique<KorvaEngine::BooleanStateRequests>(
        [this](bool state) { SetInputEnabled(state); }, [this] { return _isInputEnabled; }, true);
    OnInitialiseInputElement();
}

void ScreenInputElementBase::RequestDisableInput(bool wantDisable, const KorvaEngine::RequestSource& context)
{
    CheckInitialiseElement();
    // The closing false is the state asked for; wantDisable only decides whether the request is
    // added or withdrawn.
    _isInputEnabledRequests->RequestState(wantDisable, context,
                                          KorvaEngine::BooleanStateRequests::DEFAULT_PRIORITY, false);
}

void ScreenInputElementBase::DemandEnableInput(bool wantDemandEnable,
                                               const KorvaEngine::RequestSource& context)
{
    CheckInitialiseElement();
    _isInputEnabledRequests->RequestState(wantDemandEnable, context, DEMAND_PRIORITY, true);
}

void ScreenInputElementBase::_pWantInputEnabledSelf(bool wantEnabled)
{
    _wantInputEnabledSelf = wantEnabled;
    // Passing true withdraws only the element's own request, so a disable request from another
    // source still counts.
    RequestDisableInput(!wantEnabled, this);
}

void ScreenInputElementBase::DebugForEachInputEnabledRequest(const DForEachRequest& action)
{
    CheckInitialiseElement();
    if (action)
        _isInputEnabledRequests->ForEachStateRequest(action);
}

void ScreenInputElementBase::SetInputEnabled(bool wantEnabled)
{
    if (_isInputEnabled == wantEnabled)
        return;
    SetInputEnabledImpl(wantEnabled);
    // Stored before the event is raised, so a listener that reads _pIsInputEnabled sees the new
    // state.
    _isInputEnabled = wantEnabled;
    _onInputEnabledStateChanged.Raise();
}

void ScreenInputElementBase::SetInputEnabledImpl(bool wantEnabled)
{
    DefaultSetInputEnabledImpl(wantEnabled);
}

void ScreenInputElementBase::DefaultSetInputEnabledImpl(bool wantEnabled)
{
    if (Orvel::Selectable* control = _pCoreInputImpl())
        control->SetInteractable(wantEnabled);
}

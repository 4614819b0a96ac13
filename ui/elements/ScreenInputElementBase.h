#pragma once
// A screen element that also takes input: besides visibility, many parties may ask for its input to be
// disabled (priority 0) or demand it enabled (priority 1, which overrides every disable request). The
// resolved state makes the driven control interactable or not. Main thread only.

#include "ui/elements/ScreenElementBase.h"

namespace Orvel
{
class Selectable;
}

class ScreenInputElementBase : public ScreenElementBase
{
    ORVEL_REFLECT(ScreenInputElementBase)

public:
    using DForEachRequest = KorvaEngine::BooleanStateRequests::DForEachRequest;

    static constexpr const char* LOG_TAG = "[ScreenInputElementBase] ";
    static constexpr int DEMAND_PRIORITY = 1;

    ~ScreenInputElementBase() override;

    /* REQUESTS */
    /// Adds (true) or withdraws (false) the request of context that input be disabled (priority 0).
    void RequestDisableInput(bool wantDisable, const KorvaEngine::RequestSource& context);
    /// Adds or withdraws the demand of context that input be enabled (priority 1).
    void DemandEnableInput(bool wantDemandEnable, const KorvaEngine::RequestSource& context);
    /// The element's own wish: false disables input with the element as the source, true withdraws that.
    void _pWantInputEnabledSelf(bool wantEnabled);
    /// Passes each open input request (source, priority, state) to action, in the order made.
    void DebugForEachInputEnabledRequest(const DForEachRequest& action);

    /* STATE */
    bool _pIsInputEnabled() const { return _isInputEnabled; }
    bool _pIsAllowAnonymousInputDisable() const { return _isAllowAnonymousInputDisable; }
    void _pIsAllowAnonymousInputDisable(bool allow) { _isAllowAnonymousInputDisable = allow; }
    bool _pIsForceTweenedInOnInputEnabled() const { return _isForceTweenedInOnInputEnabled; }
    void _pIsForceTweenedInOnInputEnabled(bool force) { _isForceTweenedInOnInputEnabled = force; }
    /// Raised after each change of the applied input state.
    Orvel::Event<>& _pOnInputEnabledStateChanged() { return _onInputEnabledStateChanged; }
    /// The interactive control the element drives, or null.
    virtual Orvel::Selectable* _pCoreInputImpl() const = 0;

protected:
    /// Called once by the initialisation, after the input requests exist.
    virtual void OnInitialiseInputElement() {}
    /// Applies the input state to the control (the base: DefaultSetInputEnabledImpl).
    virtual void SetInputEnabledImpl(bool wantEnabled);
    /// Makes the control interactable or not; nothing without a control.
    void DefaultSetInputEnabledImpl(bool wantEnabled);
    void OnInitialiseElement() override;

private:
    void InitialiseInputElement();
    void SetInputEnabled(bool wantEnabled);

    // Scene editor.
    bool _isAllowAnonymousInputDisable = false;
    bool _isForceTweenedInOnInputEnabled = false;

    std::unique_ptr<KorvaEngine::BooleanStateRequests> _isInputEnabledRequests;
    bool _wantInputEnabledSelf = true;
    bool _isInputEnabled = true;
    Orvel::Event<> _onInputEnabledStateChanged;
};

#pragma once
// Drives the focus navigator from a controller or the keyboard: the axes "Horizontal" and "Vertical"
// (through an AnalogDpad) move the focus, the button "A" presses the focused button. One action per
// frame, in the order up, down, left, right, action. Shows a selector marker over the focused control
// and sends the select and deselect events to the controls as the focus moves. Any source can switch
// navigation off; it comes back once every such request is withdrawn.

#include "ui/navigation/AnalogDpad.h"

#include "core/events/BooleanStateRequests.h"
#include "startup/KorvaMonoSingleton.h"

#include <memory>

namespace Orvel
{
class Graphic;
}

class ScreenDpadNavManager : public KorvaMonoSingleton<ScreenDpadNavManager>
{
    ORVEL_REFLECT(ScreenDpadNavManager)
public:
    class ISelector
    {
    public:
        virtual ~ISelector() = default;
        virtual void SetVisible(bool wantVisible) = 0;
        virtual void SelectWidget(Orvel::Graphic* widget) = 0;
    };

    static constexpr const char* LOG_TAG = "[ScreenDpadNavManager] ";

    bool _pIsEnabled() const { return _isEnabled; }
    bool _pIsJustPressedAction() const { return _isPressedAction && !_wasPressedAction; }
    void SetSelector(ISelector* selector);
    void DisableDpadNavigation(const KorvaEngine::RequestSource& source, int priority = 0);
    void ReenableDpadNavigation(const KorvaEngine::RequestSource& source, int priority = 0);
    void AttemptPressSelectedButton();
    /// The frame's input with given values (the frame step reads the real input through this).
    void ProcessInput(float horizontal, float vertical, bool isActionHeld);

    void OnInitialise() override;
    void OnFrameStep() override;
    void OnDestroyed() override;

private:
    void _pIsEnabled(bool isEnabled);
    void RefreshSelector();
    void RefreshAppearance(Orvel::Graphic* graphic);
    void OnFocusChanged(Orvel::Graphic* oldWidget, Orvel::Graphic* newWidget);

    Orvel::Ref<Orvel::GameObject> _selectorObj;
    std::unique_ptr<KorvaEngine::BooleanStateRequests> _enableRequests;
    std::unique_ptr<KorvaEngine::AnalogDpad> _analogDpad;
    bool _isPressedAction = false;
    bool _wasPressedAction = false;
    bool _isEnabled = false;
    ISelector* _selector = nullptr;
    Orvel::ObjectId _selectorId{};
    Orvel::EventId _onFocusChangedId = 0;
};

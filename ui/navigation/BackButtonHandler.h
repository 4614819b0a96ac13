#pragma once
// Maps the back key (Escape, the gamepad's B or Back, a phone's back key) to the screens: first the
// static event and every active screen may handle it; otherwise the one visible on-screen back button
// (an object tagged "BackButton" or "PseudoBackButton" in a registered screen) is pressed as a finger
// would. Any source can block the back key until it withdraws its request.

#include "core/events/BooleanStateRequests.h"
#include "startup/TargetPlatform.h"

#include "engine/core/Event.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvel
{
class Button;
class GameObject;
} // namespace Orvel

class ScreenBase;

class BackButtonHandler : public Orvel::Behaviour
{
    ORVEL_REFLECT(BackButtonHandler)
public:
    static constexpr const char* LOG_TAG = "[BackButtonHandler] ";

    /// Adds (true) or withdraws (false) the block request of source.
    void BlockBackButton(bool wantBlocked, const Orvel::Object* source);
    void BlockBackButton(bool wantBlocked, const KorvaEngine::BooleanStateRequests::Context* source);
    bool _pIsBackButtonDisabled() const { return _isBackButtonDisabled; }
    /// Handles one back key press (the frame step calls it when the key went down).
    void HandleBackButton();
    /// Finds the back buttons of a screen (registered screens are walked as they register).
    void AddBackButtonsOf(ScreenBase& screen);
    /// The button the back key presses when no handler takes it: the last eligible visible back button
    /// (a warning for each further one), or none.
    Orvel::Button* ChooseBackButton() const;
    const std::vector<Orvel::Ref<Orvel::Button>>& _pBackButtons() const { return _backButtons; }
    void SetHideBackButtonsOnPlatforms(std::vector<ETargetPlatform> platforms)
    {
        _hideBackButtonsOnPlatforms = std::move(platforms);
    }

    /// Asked first on every back press; a handler sets the flag to say it handled it.
    static Orvel::Event<bool&>& _pOnDeviceBackButtonPressed();

    void OnCreated() override;
    void OnFrameStep() override;
    void OnDestroyed() override;

private:
    void BlockBackButton(bool wantBlocked, const KorvaEngine::RequestSource& source,
                         const std::string& sourceText);
    void Walk(Orvel::GameObject& object, ScreenBase& screen);
    void HideImages(Orvel::GameObject& object);

    std::vector<ETargetPlatform> _hideBackButtonsOnPlatforms;
    std::vector<Orvel::Ref<Orvel::Button>> _backButtons;
    std::unique_ptr<KorvaEngine::BooleanStateRequests> _backButtonDisableRequests;
    bool _isBackButtonDisabled = false;
    Orvel::EventId _onRegisterScreenId = 0;
    // The active screens as the back key found them (a screen may end its flow while it is asked).
    std::vector<Orvel::Ref<ScreenBase>> _screensScratch;
};

#pragma once
// The base of every screen and layer. Showing activates the screen's object and starts the in-tweens of
// its tweeners (IScreenTweener); the show completes when the longest timed in-tween has run, or when a
// tweener ends it. Exiting starts the out-tweens and completes twice: the soft exit (every blocking
// out-tween done: the next screen may begin) and the hard exit (every out-tween done: the object is
// deactivated). Times are read from the unscaled clock, so screens animate while the game is paused.
// A screen hosts layers (pop-ups, count-downs, pause panels) that show and hide with it.
// Completions run synchronously inside the call that causes them. Main thread only.

#include "core/events/BooleanStateRequests.h"
#include "engine/core/Event.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "ui/elements/ScreenInputElements.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace KorvaEngine
{
class JobCounter;
}
namespace Orvel
{
class CanvasGroup;
}
class IScreenTweener;
class ScreenButton;
class ScreenFlow;
class UITextureResourceLoader;

class ScreenBase : public Orvel::Behaviour, public ScreenInputElements::IScreen
{
    ORVEL_REFLECT(ScreenBase)

public:
    enum class ScreenTweenType : int
    {
        Idle = 0,
        TweenIn = 1,
        TweenOut = 2,
    };

    using Callback = std::function<void()>;
    using DScreenAction = std::function<void(ScreenBase&)>;
    using DScreenPredicate = std::function<bool(ScreenBase&)>;
    using DAsyncScreenAction = std::function<void(ScreenBase&, Callback done)>;

    static constexpr float UNFOCUSED_PANEL_ALPHA = 0.5f;
    static constexpr const char* LOG_TAG = "[ScreenBase] ";

    ScreenBase();
    ~ScreenBase() override;

    /* INPUT ELEMENTS OWNER */
    Orvel::GameObject* _pScreenObject() const override;

    /* SHOW AND EXIT */
    /// Shows the screen in screenFlow; onComplete runs when the show completes (at once when nothing
    /// tweens in). A screen already shown in another flow is refused with an error line, and onComplete
    /// still runs so that a waiting transition can go on.
    void ShowScreen(ScreenFlow* screenFlow, bool isScreenTransition, Callback onComplete);
    /// Hides the screen; returns the longest timed out-tween in seconds, or -1 when none is timed.
    float ExitScreen(bool isScreenTransition, bool isForceExitImmediate = false);
    /// While visible: drops the pending show completions and exits at once.
    void CancelShowScreen();
    /// End signals of the tweeners.
    void EndTweenIn();
    void EndTweenOut();

    /* LAYERS */
    /// Adds a layer (once); when this screen is showing, shows the layer in its flow.
    void AddLayer(ScreenBase* layer);
    /// Removes a layer, hiding it when both are showing.
    void RemoveLayer(ScreenBase* layer);
    /// Hides every showing layer (when this screen shows) and empties the list.
    void RemoveAllLayers();
    /// RemoveAllLayers, then AddLayer for each entry.
    void SetLayers(const std::vector<ScreenBase*>& layers);
    /// Calls action on this screen (if includeSelf) and on every layer layerMatch accepts (all without it).
    void ForEachLayer(bool includeSelf, const DScreenAction& action, const DScreenPredicate& layerMatch = {});
    /// As ForEachLayer, with an action that calls done when it has finished; onComplete runs when all have.
    /// Returns the job counter while some are still running, or null when all finished inside the call.
    std::shared_ptr<KorvaEngine::JobCounter> ForEachLayerAsync(bool includeSelf,
                                                               const DAsyncScreenAction& asyncAction,
                                                               Callback onComplete,
                                                               const DScreenPredicate& layerMatch = {});
    /// This screen (if includeSelf and pred accepts it) or the first layer pred accepts; without pred,
    /// this screen (if includeSelf) or the first layer. Null when none.
    ScreenBase* FindLayer(bool includeSelf, const DScreenPredicate& pred = {});

    /* NAVIGATION through the flow of the most recent show */
    void Navigate(ScreenBase* nextScreen, bool doClearHistory = false,
                  bool doAddCurrentScreenToHistory = true, Callback onComplete = {});
    void NavigateBack(Callback onComplete = {});
    void EndFlow(Callback onComplete = {});
    /// Shows a screen as a pop-up in a flow of its own (through the screen facade).
    void ShowPopupOverlay(ScreenBase* popupOverlay, Callback onShowComplete = {},
                          Callback onPopupOverlayEnd = {});

    /* REGISTRATION AND FOCUS */
    void RegisterScreen();
    /// Called by the facade after each batch of registrations.
    virtual void OnNewScreensRegistered() {}
    /// Re-evaluates the focus (nothing in the framework calls it; a screen or its owner does).
    void OnScreensChanged() { CheckFocused(); }
    /// The device's back button: every active screen is asked, also after one has handled it.
    virtual void OnDeviceBackButtonPressed(bool& isHandled) { (void)isHandled; }

    /* INPUT AND BUTTONS */
    /// Adds (true) or withdraws (false) the request of context that every input element be disabled.
    void RequestDisableInput(bool wantDisabled, const KorvaEngine::RequestSource& context);
    void ForEachButton(const std::function<void(ScreenButton&)>& action);
    ScreenButton* FindButton(const std::function<bool(ScreenButton&)>& pred);
    ScreenInputElements& _pInputElements();

    /// Localisation is not supported: logs an error and returns key.
    std::string Localise(const std::string& key) const;

    /* PROPERTIES */
    bool _pIsShowing() const { return _isShowing; }
    bool _pIsVisible() const { return _isVisible; }
    bool _pIsManualShow() const { return _isManualShow; }
    bool _pIsReadyToExitTransition() const { return _isReadyToExitTransition; }
    void _pIsManualShow(bool manual) { _isManualShow = manual; }
    ScreenTweenType _pCurrentTweenType() const { return _tweenType; }
    bool _pIsTweening() const { return _tweenType != ScreenTweenType::Idle; }
    /// The group alpha of the screen's object (1 without a group); writing is ignored without one.
    float _pAlpha() const;
    void _pAlpha(float alpha);
    int _pDepth() const { return _depth; }
    /// Stores a new depth and raises the depth-changed event.
    void _pDepth(int depth);
    const std::string& _pScreenName() const { return gameObject().Name(); }
    ScreenFlow* _pScreenFlow() const { return _screenFlow; }
    ScreenFlow* _pScreenFlowForNavigateEndFlow() const { return _screenFlowForNavigateEndFlow; }
    /// The layer list, or null before the first AddLayer.
    const std::vector<Orvel::Ref<ScreenBase>>* _pLayers() const { return _hasLayers ? &_layers : nullptr; }
    std::optional<bool> _pIsFocused() const { return _isFocused; }
    /// Forgets a flow that is going away (the facade calls this when it is destroyed).
    void ForgetFlow(const ScreenFlow* flow);

    /* EVENTS */
    Orvel::Event<>& _pOnShowScreen() { return _onShowScreen; }
    Orvel::Event<>& _pOnShowComplete() { return _onShowComplete; }
    Orvel::Event<>& _pOnExitScreen() { return _onExitScreen; }
    Orvel::Event<>& _pOnExitComplete() { return _onExitComplete; }
    Orvel::Event<bool>& _pOnLayoutChanged() { return _onLayoutChanged; }
    static Orvel::Event<ScreenBase*>& _pOnScreenDepthChanged();

    /* UTILITIES */
    /// "screenHudMain" gives "Screen Hud Main" (a space before each later capital or digit).
    static std::string formatCamelCaseForDebug(const std::string& text);
    /// The colour at decimalProgress along a looped gradient of colours; white with fewer than 2.
    static glm::vec4 getColourFromArray(const std::vector<glm::vec4>& colours, float decimalProgress);
    static const char* TweenTypeName(ScreenTweenType type);

    // Hooks, called by the engine only.
    /// The creation step (also run on first use when the screen's object starts inactive).
    void OnCreated() override;
    /// Ends timed tweens when their time has come.
    void OnFrameStep() override;

protected:
    virtual void OnRegisterScreen() {}
    virtual void OnInitialise() {}
    /// Raises _pOnShowScreen, then assigns the screen's textures.
    virtual void OnShowScreen();
    /// Raises _pOnExitScreen.
    virtual void OnExitScreen();
    virtual void OnScreenShowComplete();
    virtual void OnScreenExitComplete();
    virtual void OnScreenSoftExitComplete();
    virtual bool OnCheckFocused() { return OnCheckFocusedDefault(); }
    virtual void OnSetFocused() { OnSetFocusedDefault(); }

    void CheckFocused();
    /// False when not showing; true when showing and no facade is registered, else whether on top.
    bool OnCheckFocusedDefault();
    /// Applies input disabling and the focus fade for the stored focus.
    void OnSetFocusedDefault();
    void NotifyLayoutChanged(bool hasContentChanged = false) { _onLayoutChanged.Raise(hasContentChanged); }
    void LoadTextureResources();
    void UnloadTextureResources();
    /// Runs the creation step once.
    void EnsureCreated();

    // Scene editor.
    bool _isFocusFade = false;
    bool _isDisableInputWhileExiting = false;
    bool _isDisableInputWhileUnfocused = false;
    bool _isManualShow = false;
    int _depth = 0;
    /// Set by screens that are ready to leave as soon as a transition asks (layers, results); kept for
    /// the screens' owners, nothing in the framework reads it.
    bool _isReadyToExitTransition = false;

private:
    void Initialise();
    void SetFocused(bool newState);
    IScreenTweener* TweenerAt(std::size_t index) const;
    void CollectTextureLoaders();
    static void RunAndClear(std::vector<Callback>& callbacks);

    bool _created = false;
    Orvel::Ref<Orvel::CanvasGroup> _canvasGroup;
    KorvaEngine::BooleanStateRequests::Context _focusContext;
    KorvaEngine::BooleanStateRequests::Context _exitingContext;
    std::vector<Orvel::Ref<Orvel::Component>> _tweeners;
    std::vector<Orvel::Ref<UITextureResourceLoader>> _textureResourceLoaders;
    bool _textureLoadersCollected = false;
    bool _initialised = false;
    bool _isVisible = false;
    bool _isShowing = false;
    double _screenStartTime = -1.0;
    double _screenHardExitTime = -1.0;
    double _screenSoftExitTime = -1.0;
    std::unique_ptr<ScreenInputElements> _inputElements;
    std::optional<bool> _isFocused;
    ScreenFlow* _screenFlow = nullptr;
    ScreenFlow* _screenFlowForNavigateEndFlow = nullptr;
    std::vector<Orvel::Ref<ScreenBase>> _layers;
    bool _hasLayers = false;
    ScreenTweenType _tweenType = ScreenTweenType::Idle;
    std::vector<Callback> _onNextShowComplete;
    std::vector<Callback> _onNextHardExitComplete;
    std::vector<Callback> _onNextSoftExitComplete;
    Orvel::Event<> _onShowScreen;
    Orvel::Event<> _onShowComplete;
    Orvel::Event<> _onExitScreen;
    Orvel::Event<> _onExitComplete;
    Orvel::Event<bool> _onLayoutChanged;
};

template <> struct Orvel::EnumNames<ScreenBase::ScreenTweenType>
{
    static constexpr bool kDefined = true;
    static std::vector<std::pair<ScreenBase::ScreenTweenType, const char*>> Names()
    {
        using T = ScreenBase::ScreenTweenType;
        return {{T::Idle, "Idle"}, {T::TweenIn, "TweenIn"}, {T::TweenOut, "TweenOut"}};
    }
};

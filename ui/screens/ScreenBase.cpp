/*
 * Drives a screen through show, in-tween, exit and out-tween, and reports the steps through events
 * and one-shot callbacks. ShowScreen and ExitScreen start the tweeners and note end times;
 * OnFrameStep or a tweener's end signal then moves the state on, and with nothing to tween the
 * completion runs within the call. _tweenType decides which end signal is accepted. Two flow
 * pointers are kept: one for the current show, cleared by the hard exit, and one that outlives it
 * for navigation. Layers and the default focus check read the same showing flag.
 */
#include "ui/screens/ScreenBase.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "net/jobs/JobCounter.h"
#include "startup/Facades.h"
#include "ui/elements/ScreenButton.h"
#include "ui/screens/IScreenTweener.h"
#include "ui/screens/ScreenFacade.h"
#include "ui/screens/ScreenFlow.h"
#include "ui/screens/UITextureResourceLoader.h"

#include <algorithm>
#include <cctype>
#include <cmath>

ORVEL_REGISTER_TYPE(ScreenBase, Orvel::Behaviour)
{
    type.Field("_isFocusFade", &ScreenBase::_isFocusFade)
        .Field("_isDisableInputWhileExiting", &ScreenBase::_isDisableInputWhileExiting)
        .Field("_isDisableInputWhileUnfocused", &ScreenBase::_isDisableInputWhileUnfocused)
        .Field("_isManualShow", &ScreenBase::_isManualShow)
        .Field("_depth", &ScreenBase::_depth)
        .Method("EndTweenIn", &ScreenBase::EndTweenIn)
        .Method("EndTweenOut", &ScreenBase::EndTweenOut);
}

namespace
{
double Now()
{
    return Orvel::Time::unscaledTime();
}
} // namespace

ScreenBase::ScreenBase() = default;
ScreenBase::~ScreenBase() = default;

Orvel::Event<ScreenBase*>& ScreenBase::_pOnScreenDepthChanged()
{
    // Made on first use and shared by all screens; the argument tells listeners which screen
    // changed.
    static Orvel::Event<ScreenBase*> event;
    return event;
}

Orvel::GameObject* ScreenBase::_pScreenObject() const
{
    return &gameObject();
}

/* CREATION */

void ScreenBase::OnCreated()
{
    EnsureCreated();
}

void ScreenBase::EnsureCreated()
{
    if (_created)
        return;
    // Set first, so the step runs once, whichever of OnCreated, Initialise or a property gets here
    // first.
    _created = true;
    _canvasGroup = gameObject().GetComponent<Orvel::CanvasGroup>();
    // Focus and exit have a context each, so withdrawing one request leaves the other standing.
    _focusContext = KorvaEngine::BooleanStateRequests::Context(gameObject().Name() + ":IsFocused");
    _exitingContext = KorvaEngine::BooleanStateRequests::Context(gameObject().Name() + ":IsExiting");
}

// Runs on the first show or exit. Tweeners are kept as component references, because
// IScreenTweener itself is no component; ones added under the object later are not found.
void ScreenBase::Initialise()
{
    EnsureCreated();
    _tweeners.clear();
    std::vector<IScreenTweener*> found;
    gameObject().GetComponentsInChildren<IScreenTweener>(found, true);
    for (IScreenTweener* tweener : found)
        if (auto* component = dynamic_cast<Orvel::Component*>(tweener))
            _tweeners.emplace_back(component);
    _initialised = true;
    OnInitialise();
}

// Casts sideways from the component to its tweener interface. The result is null when the
// reference is empty, so callers test it.
IScreenTweener* ScreenBase::TweenerAt(std::size_t index) const
{
    return dynamic_cast<IScreenTweener*>(_tweeners[index].Get());
}

void ScreenBase::RunAndClear(std::vector<Callback>& callbacks)
{
    // Taken first: a callback may ask for the next completion of the same kind.
    std::vector<Callback> taken;
    taken.swap(callbacks);
    for (const Callback& callback : taken)
        if (callback)
            callback();
}

/* SHOW AND EXIT */

void ScreenBase::ShowScreen(ScreenFlow* screenFlow, bool /*isScreenTransition*/, Callback onComplete)
{
    if (!_initialised)
        Initialise();
    // A screen belongs to one flow from its show to its hard exit. The same flow may show it
    // again.
    if (_screenFlow && _screenFlow != screenFlow)
    {
        Orvel::LogError("ShowScreen: '" + gameObject().Name() +
                        "' already has a different screen flow set, ie already shown in a different flow!");
        // The caller may be a transition waiting for this show: let it go on.
        if (onComplete)
            onComplete();
        return;
    }
    _screenFlow = screenFlow;
    // This copy is not cleared on exit, so a callback that runs after the hard exit can still
    // navigate.
    _screenFlowForNavigateEndFlow = screenFlow;
    gameObject().SetActive(true);
    _isVisible = true;

    // Read before the flag is set: a repeated show runs the show hook again but starts no tweens
    // and completes at once. On a first show the hook still sees _isShowing as false.
    const bool wasShowing = _isShowing;
    OnShowScreen();
    _isShowing = true;
    if (onComplete)
        _onNextShowComplete.push_back(std::move(onComplete));
    if (wasShowing)
    {
        OnScreenShowComplete();
        return;
    }

    // Holds the longest duration during the loop and becomes a clock time after it. With in-tweens
    // of 0.3 and 0.5 at time 10 it goes -1, 0.3, 0.5, then 10.5. If no tween is timed it stays -1
    // and the show waits for EndTweenIn.
    _screenStartTime = -1.0;
    int started = 0;
    for (std::size_t i = 0; i < _tweeners.size(); ++i)
    {
        IScreenTweener* tweener = TweenerAt(i);
        if (!tweener || !tweener->_pIsAutoTweenIn())
            continue;
        const float duration = tweener->_pAutoTweenInDuration();
        tweener->BeginAutoTweenIn();
        ++started;
        if (duration >= 0.0f)
            _screenStartTime = std::max(_screenStartTime, static_cast<double>(duration));
    }
    if (_screenStartTime >= 0.0)
        _screenStartTime += Now();
    if (started > 0)
    {
        // Set after the loop, so a tweener must not call EndTweenIn from inside BeginAutoTweenIn:
        // the signal would be refused.
        _tweenType = ScreenTweenType::TweenIn;
        return;
    }
    OnScreenShowComplete();
}

float ScreenBase::ExitScreen(bool isScreenTransition, bool isForceExitImmediate)
{
    if (!_initialised)
        Initialise();
    // A time left from an earlier exit must not end this one.
    _screenHardExitTime = -1.0;
    _screenSoftExitTime = -1.0;
    if (_isDisableInputWhileExiting)
        RequestDisableInput(true, &_exitingContext);
    OnExitScreen();

    if (_screenFlow && isScreenTransition)
    {
        // Both jobs begin before any tween starts, and their ends are queued on the hard and soft
        // lists, so they are closed even when the exit completes within this call. The manager is
        // held by reference and has to outlive the exit.
        IScreenTransitionManager& manager = _screenFlow->_pTransitionManager();
        manager.BeginExitScreenJob();
        manager.BeginBlockNextScreenJob();
        _onNextHardExitComplete.push_back([&manager] { manager.EndExitScreenJob(); });
        _onNextSoftExitComplete.push_back([&manager] { manager.EndBlockNextScreenJob(); });
    }

    // hard is the longest timed out-tween, soft the longest timed one that blocks. A blocking
    // tween of 0.2 beside a free one of 0.5, started at 10, gives a soft exit at 10.2 and a hard
    // exit at 10.5, and 0.5 is returned.
    float hard = -1.0f;
    float soft = -1.0f;
    int started = 0;
    bool untimedBlocking = false;
    if (!isForceExitImmediate)
    {
        for (std::size_t i = 0; i < _tweeners.size(); ++i)
        {
            IScreenTweener* tweener = TweenerAt(i);
            if (!tweener || !tweener->_pIsAutoTweenOut())
                continue;
            const float duration = tweener->_pAutoTweenOutDuration();
            const bool blocking = tweener->_pIsAutoTweenOutBlocking();
            tweener->BeginAutoTweenOut();
            ++started;
            if (duration >= 0.0f)
            {
                hard = std::max(hard, duration);
                if (blocking)
                    soft = std::max(soft, duration);
            }
            else if (blocking)
            {
                // Keeps the soft exit from running at once below. Unless a timed blocking tween
                // sets a soft time, the next screen then waits for the hard exit.
                untimedBlocking = true;
            }
        }
    }

    const double now = Now();
    if (hard >= 0.0f)
        _screenHardExitTime = now + hard;
    if (soft >= 0.0f)
        _screenSoftExitTime = now + soft;
    else if (started > 0 && !untimedBlocking)
        OnScreenSoftExitComplete(); // nothing blocks: the next screen may start while this one tweens out
    // Covers a forced exit too, since that skips the tweeners; hard is still -1 then.
    if (started == 0)
    {
        OnScreenExitComplete();
        return hard;
    }
    // Tweens without a length (every duration negative) end through EndTweenOut, as a show waits for
    // EndTweenIn.
    _tweenType = ScreenTweenType::TweenOut;
    return hard;
}

void ScreenBase::CancelShowScreen()
{
    if (!_isVisible)
        return;
    // Dropped before the exit, so no waiting caller is told that the show completed. The exit is
    // not a transition, so it opens no jobs on the manager.
    _onNextShowComplete.clear();
    ExitScreen(false, true);
}

void ScreenBase::EndTweenIn()
{
    // Refuses a signal out of turn, for example an animation event that arrives after the timed
    // end has completed the show.
    if (_tweenType != ScreenTweenType::TweenIn)
    {
        Orvel::LogError(std::string(LOG_TAG) + "EndTweenIn - Tween state = " + TweenTypeName(_tweenType));
        return;
    }
    // Idle is set before the completion runs, so a callback that exits the screen can set TweenOut
    // without it being overwritten here.
    _tweenType = ScreenTweenType::Idle;
    OnScreenShowComplete();
}

void ScreenBase::EndTweenOut()
{
    // A late signal after a forced exit finds Idle and is refused, so the hard exit does not run
    // twice.
    if (_tweenType != ScreenTweenType::TweenOut)
    {
        Orvel::LogError(std::string(LOG_TAG) + "EndTweenOut - Tween state = " + TweenTypeName(_tweenType));
        return;
    }
    _tweenType = ScreenTweenType::Idle;
    OnScreenExitComplete();
}

void ScreenBase::OnFrameStep()
{
    if (_tweenType == ScreenTweenType::TweenIn)
    {
        if (_screenStartTime >= 0.0 && Now() >= _screenStartTime)
            EndTweenIn();
    }
    else if (_tweenType == ScreenTweenType::TweenOut)
    {
        const double now = Now();
        // The hard time is tested first because its completion also runs the soft exit. Between
        // the two times the soft exit runs on every step; the first run empties the callback list,
        // but an override has to bear repeated calls.
        if (_screenHardExitTime >= 0.0 && now >= _screenHardExitTime)
            EndTweenOut();
        else if (_screenSoftExitTime >= 0.0 && now >= _screenSoftExitTime)
            OnScreenSoftExitComplete();
    }
}

/* HOOKS */

void ScreenBase::OnShowScreen()
{
    // An override has to call this base version, or the event is not raised and the textures are
    // not assigned.
    _onShowScreen.Raise();
    LoadTextureResources();
}

void ScreenBase::OnExitScreen()
{
    _onExitScreen.Raise();
}

void ScreenBase::OnScreenShowComplete()
{
    // An untimed tween may still be running when the longest timed one is over; it is jumped to
    // its end if it reports itself as tweening. ScreenAnimator reports false, so its animation
    // plays on.
    for (std::size_t i = 0; i < _tweeners.size(); ++i)
        if (IScreenTweener* tweener = TweenerAt(i))
            if (tweener->_pIsAutoTweenIn() && tweener->_pIsTweeningIn())
                tweener->ForceEndTween();
    RunAndClear(_onNextShowComplete);
    _onShowComplete.Raise();
}

void ScreenBase::OnScreenExitComplete()
{
    for (std::size_t i = 0; i < _tweeners.size(); ++i)
        if (IScreenTweener* tweener = TweenerAt(i))
            if (tweener->_pIsAutoTweenOut() && tweener->_pIsTweeningOut())
                tweener->ForceEndTween();
    // The state is cleared before the hard exit callbacks run, so one of them may show the screen
    // again, even in a different flow. The textures are released before those callbacks too, so a
    // new show keeps the ones it assigns.
    _isVisible = false;
    _isShowing = false;
    _isManualShow = false;
    _screenFlow = nullptr;
    _tweenType = ScreenTweenType::Idle;
    gameObject().SetActive(false);
    if (_isDisableInputWhileExiting)
        RequestDisableInput(false, &_exitingContext);
    _onExitComplete.Raise();
    UnloadTextureResources();
    RunAndClear(_onNextHardExitComplete);
    // Serves exits whose soft part has not run yet, such as forced ones and those held by an
    // untimed blocking tween. After an earlier soft exit the list is already empty.
    OnScreenSoftExitComplete();
}

void ScreenBase::OnScreenSoftExitComplete()
{
    RunAndClear(_onNextSoftExitComplete);
}

/* LAYERS */

void ScreenBase::AddLayer(ScreenBase* layer)
{
    if (!layer)
        return;
    // Stays true once set, so _pLayers gives an empty list, not null, after the last layer is
    // removed.
    _hasLayers = true;
    if (std::find(_layers.begin(), _layers.end(), layer) == _layers.end())
        _layers.emplace_back(layer);
    // A layer that was already listed is not added twice, but it is still shown here if it is
    // hidden.
    if (_isShowing && !layer->_isShowing)
        layer->ShowScreen(_screenFlow, false, {});
}

void ScreenBase::RemoveLayer(ScreenBase* layer)
{
    if (!layer)
        return;
    auto it = std::find(_layers.begin(), _layers.end(), layer);
    if (it == _layers.end())
        return;
    // Erased before the exit, so the exit's callbacks already see the list without it.
    _layers.erase(it);
    if (_isShowing && layer->_isShowing)
        layer->ExitScreen(false, false);
}

void ScreenBase::RemoveAllLayers()
{
    if (!_hasLayers)
        return;
    // The list is emptied first: an exit's callbacks may add layers again.
    std::vector<Orvel::Ref<ScreenBase>> layers;
    layers.swap(_layers);
    // A screen that is not showing just drops its list; the layers are not told to exit.
    if (!_isShowing)
        return;
    for (const auto& ref : layers)
        if (ScreenBase* layer = ref.Get())
            if (layer->_isShowing)
                layer->ExitScreen(false, false);
}

void ScreenBase::SetLayers(const std::vector<ScreenBase*>& layers)
{
    RemoveAllLayers();
    for (ScreenBase* layer : layers)
        AddLayer(layer);
}

void ScreenBase::ForEachLayer(bool includeSelf, const DScreenAction& action,
                              const DScreenPredicate& layerMatch)
{
    if (!action)
        return;
    if (includeSelf)
        action(*this);
    // A copy: the action may change the list.
    const std::vector<Orvel::Ref<ScreenBase>> layers = _layers;
    // A layer that the action removes is still visited, and empty references are skipped. Layers
    // of layers are not entered.
    for (const auto& ref : layers)
        if (ScreenBase* layer = ref.Get())
            if (!layerMatch || layerMatch(*layer))
                action(*layer);
}

std::shared_ptr<KorvaEngine::JobCounter> ScreenBase::ForEachLayerAsync(bool includeSelf,
                                                                       const DAsyncScreenAction& asyncAction,
                                                                       Callback onComplete,
                                                                       const DScreenPredicate& layerMatch)
{
    if (!asyncAction)
    {
        if (onComplete)
            onComplete();
        return nullptr;
    }
    auto jobs = std::make_shared<KorvaEngine::JobCounter>(std::move(onComplete));
    // The loop holds a job of its own, so an action that finishes at once cannot run onComplete
    // before the others have started. With two such actions the count goes 1, 2, 1, 2, 1, and the
    // EndJob after the loop brings it to 0.
    jobs->BeginJob();
    ForEachLayer(
        includeSelf,
        [&jobs, &asyncAction](ScreenBase& screen)
        {
            jobs->BeginJob();
            // Each done holds the counter by shared pointer, so it lives on even if the caller
            // drops the returned one. An action has to call done exactly once to keep the count
            // right.
            asyncAction(screen, [jobs] { jobs->EndJob(); });
        },
        layerMatch);
    jobs->EndJob();
    if (!jobs->_pHasJobs())
        return nullptr;
    return jobs;
}

ScreenBase* ScreenBase::FindLayer(bool includeSelf, const DScreenPredicate& pred)
{
    if (!pred)
    {
        if (includeSelf)
            return this;
        // Looks at the first entry only and gives null if that reference is empty; with a
        // predicate, empty entries are passed over.
        for (const auto& ref : _layers)
            return ref.Get();
        return nullptr;
    }
    if (includeSelf && pred(*this))
        return this;
    for (const auto& ref : _layers)
        if (ScreenBase* layer = ref.Get())
            if (pred(*layer))
                return layer;
    return nullptr;
}

/* NAVIGATION */

void ScreenBase::Navigate(ScreenBase* nextScreen, bool doClearHistory, bool doAddCurrentScreenToHistory,
                          Callback onComplete)
{
    // Null before the first show and after ForgetFlow. The call then ends here and onComplete is
    // not run; NavigateBack and EndFlow do the same.
    if (!_screenFlowForNavigateEndFlow)
    {
        Orvel::LogError(gameObject().Name() + ": Navigate: Null _screenFlowForNavigateEndFlow");
        return;
    }
    _screenFlowForNavigateEndFlow->ShowScreen(nextScreen, doClearHistory, doAddCurrentScreenToHistory,
                                              std::move(onComplete));
}

void ScreenBase::NavigateBack(Callback onComplete)
{
    if (!_screenFlowForNavigateEndFlow)
    {
        Orvel::LogError(gameObject().Name() + ": NavigateBack: Null _screenFlowForNavigateEndFlow");
        return;
    }
    _screenFlowForNavigateEndFlow->ShowPreviousScreen(std::move(onComplete));
}

void ScreenBase::EndFlow(Callback onComplete)
{
    if (!_screenFlowForNavigateEndFlow)
    {
        Orvel::LogError(gameObject().Name() + ": EndFlow: Null _screenFlowForNavigateEndFlow");
        return;
    }
    _screenFlowForNavigateEndFlow->End(std::move(onComplete));
}

void ScreenBase::ShowPopupOverlay(ScreenBase* popupOverlay, Callback onShowComplete,
                                  Callback onPopupOverlayEnd)
{
    // Without a facade neither callback runs.
    if (ScreenFacade* facade = Facades<ScreenFacade>::Instance())
        facade->ShowPopupOverlay(popupOverlay, std::move(onShowComplete), std::move(onPopupOverlayEnd));
    else
        Orvel::LogError(gameObject().Name() + ": ShowPopupOverlay: no screen facade");
}

void ScreenBase::ForgetFlow(const ScreenFlow* flow)
{
    // Both pointers are raw, so each one that names the departing flow has to be emptied; a
    // pointer to another flow is left alone.
    if (_screenFlow == flow)
        _screenFlow = nullptr;
    if (_screenFlowForNavigateEndFlow == flow)
        _screenFlowForNavigateEndFlow = nullptr;
}

/* REGISTRATION AND FOCUS */

void ScreenBase::RegisterScreen()
{
    OnRegisterScreen();
}

void ScreenBase::CheckFocused()
{
    SetFocused(OnCheckFocused());
}

void ScreenBase::SetFocused(bool newState)
{
    // The optional is empty until the first check, so that check runs OnSetFocused for false as
    // well as true; later ones act only on a change.
    if (_isFocused.has_value() && *_isFocused == newState)
        return;
    _isFocused = newState;
    OnSetFocused();
}

bool ScreenBase::OnCheckFocusedDefault()
{
    if (!_isShowing)
        return false;
    ScreenFacade* facade = Facades<ScreenFacade>::Instance();
    return !facade || facade->IsScreenOnTop(this);
}

void ScreenBase::OnSetFocusedDefault()
{
    if (!_isFocused.has_value())
        return;
    const bool focused = *_isFocused;
    if (_isDisableInputWhileUnfocused)
        RequestDisableInput(!focused, &_focusContext);
    // The fade writes 1 or 0.5 outright, replacing an alpha set in the meantime.
    if (_isFocusFade)
        _pAlpha(focused ? 1.0f : UNFOCUSED_PANEL_ALPHA);
}

/* INPUT AND BUTTONS */

ScreenInputElements& ScreenBase::_pInputElements()
{
    // May be reached before OnCreated, so creation is ensured first. The elements object is made
    // once and kept.
    EnsureCreated();
    if (!_inputElements)
        _inputElements = std::make_unique<ScreenInputElements>(this);
    return *_inputElements;
}

void ScreenBase::RequestDisableInput(bool wantDisabled, const KorvaEngine::RequestSource& context)
{
    _pInputElements().RequestDisableElements(wantDisabled, context);
}

void ScreenBase::ForEachButton(const std::function<void(ScreenButton&)>& action)
{
    _pInputElements().ForEachElement<ScreenButton>(action);
}

ScreenButton* ScreenBase::FindButton(const std::function<bool(ScreenButton&)>& pred)
{
    return _pInputElements().FindElement<ScreenButton>(pred);
}

std::string ScreenBase::Localise(const std::string& key) const
{
    Orvel::LogError(std::string(LOG_TAG) + "Localisation not supported!");
    return key;
}

/* PROPERTIES */

float ScreenBase::_pAlpha() const
{
    // A const getter cannot store the group, so without a cached one it searches on each call.
    const Orvel::CanvasGroup* group = _canvasGroup.Get();
    if (!group)
        group = gameObject().GetComponent<Orvel::CanvasGroup>();
    return group ? group->Alpha() : 1.0f;
}

void ScreenBase::_pAlpha(float alpha)
{
    EnsureCreated();
    if (!_canvasGroup)
        _canvasGroup = gameObject().GetComponent<Orvel::CanvasGroup>(); // added after the screen
    if (Orvel::CanvasGroup* group = _canvasGroup.Get())
        group->SetAlpha(alpha);
}

void ScreenBase::_pDepth(int depth)
{
    // An equal depth raises nothing, so a listener that writes the same depth back does not start
    // a loop.
    if (depth == _depth)
        return;
    _depth = depth;
    _pOnScreenDepthChanged().Raise(this);
}

/* TEXTURES */

void ScreenBase::CollectTextureLoaders()
{
    // The search runs once, on the first load or unload; loaders added later are not found.
    // Unloading needs it too, since an exit can come without a show.
    if (_textureLoadersCollected)
        return;
    _textureLoadersCollected = true;
    std::vector<UITextureResourceLoader*> found;
    gameObject().GetComponentsInChildren<UITextureResourceLoader>(found, true);
    for (UITextureResourceLoader* loader : found)
        _textureResourceLoaders.emplace_back(loader);
}

void ScreenBase::LoadTextureResources()
{
    CollectTextureLoaders();
    for (const auto& ref : _textureResourceLoaders)
        if (UITextureResourceLoader* loader = ref.Get())
            loader->AssignTexture();
}

void ScreenBase::UnloadTextureResources()
{
    CollectTextureLoaders();
    for (const auto& ref : _textureResourceLoaders)
        if (UITextureResourceLoader* loader = ref.Get())
            loader->UnAssignTexture();
}

/* UTILITIES */

const char* ScreenBase::TweenTypeName(ScreenTweenType type)
{
    switch (type)
    {
    case ScreenTweenType::Idle:
        return "Idle";
    case ScreenTweenType::TweenIn:
        return "TweenIn";
    case ScreenTweenType::TweenOut:
        return "TweenOut";
    }
    // Reached only by a value outside the enum, such as one cast from an int.
    return "Unknown";
}

std::string ScreenBase::formatCamelCaseForDebug(const std::string& text)
{
    std::string out;
    // At worst each later character gets a space before it, so twice the length is enough.
    out.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // toupper is undefined for negative values other than EOF, which a plain char above 127
        // may become.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (i == 0)
        {
            out += static_cast<char>(std::toupper(c));
            continue;
        }
        // True for whatever toupper leaves unchanged: capitals and digits, but also spaces and
        // punctuation. "level2Up" gives "Level 2 Up", and "HUDMain" gives "H U D Main".
        if (std::toupper(c) == c)
            out += ' ';
        out += static_cast<char>(c);
    }
    return out;
}

glm::vec4 ScreenBase::getColourFromArray(const std::vector<glm::vec4>& colours, float decimalProgress)
{
    const std::size_t n = colours.size();
    if (n < 2)
    {
        Orvel::Log("ScreenBase: Must have at least 2 colours in order to use 'getColourFromArray'!");
        return glm::vec4(1.0f);
    }
    // There are as many segments as colours, because the last one leads back to the first colour.
    // With 4 colours a segment is 0.25: progress 0.3 stops at i = 2 with fraction 0.2, mixing
    // colours 1 and 2, and 0.9 stops at i = 4 with fraction 0.6, mixing colours 3 and 0.
    const float segment = 1.0f / static_cast<float>(n);
    float sum = 0.0f;
    for (std::size_t i = 1; i <= n; ++i)
    {
        sum += segment;
        if (sum > decimalProgress)
        {
            const float fraction = std::fmod(decimalProgress, segment) / segment;
            return glm::mix(colours[i - 1], colours[i % n], fraction);
        }
    }
    // Reached when no running sum exceeds the progress, for example with 4 colours and a progress
    // of 1.
    return glm::vec4(1.0f);
}

/*
 * Takes screen requests, hands them to flows, and derives the top screen and the location from
 * what those flows report. Registration fills a list and a per-class map, while a job counter
 * holds back sorting and notification until a batch closes. Page requests go to the main flow and
 * each pop-up borrows a pooled flow; both report changes to OnScreenChanged, which reorders the
 * active flows and raises the events. The requests to show a screen run the one-time setup first,
 * so they do not depend on the creation hook having run.
 */
#include "ui/screens/ScreenFacade.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UICameraView.h"
#include "engine/ui/UIPoint.h"
#include "startup/Facades.h"
#include "startup/TypeNames.h"
#include "ui/screens/ScreenBase.h"
#include "ui/screens/ScreenFlow.h"

#include <algorithm>

ORVEL_REGISTER_TYPE(ScreenFacade, Orvel::Behaviour)
{
    type.Field("_uiRoot", &ScreenFacade::_uiRoot)
        .Field("_uiCamera", &ScreenFacade::_uiCamera)
        .Field("_screenFlowCountMax", &ScreenFacade::_screenFlowCountMax);
}

namespace
{
// A stable insertion sort: the lists are short and sorting them must not allocate.
template <typename T, typename Less> void StableSort(std::vector<T>& items, Less less)
{
    // Equal items keep their order because the comparison is strict. Depths 3, 1, 2 become 1, 3, 2
    // after the first pass and 1, 2, 3 after the second.
    for (std::size_t i = 1; i < items.size(); ++i)
    {
        T item = items[i];
        std::size_t j = i;
        while (j > 0 && less(item, items[j - 1]))
        {
            items[j] = items[j - 1];
            --j;
        }
        items[j] = item;
    }
}
} // namespace

// The counter runs OnEndRegistration when the registration jobs end, so nothing here calls that
// step directly.
ScreenFacade::ScreenFacade() : _screenRegistrationJobs([this] { OnEndRegistration(); }) {}

// Defined here because the header only forward-declares ScreenFlow, and destroying the owned flows
// needs the complete type.
ScreenFacade::~ScreenFacade() = default;

Orvel::Event<ScreenBase*>& ScreenFacade::_pOnRegisterScreen()
{
    // Built on first use and shared by all instances, so listeners can subscribe before a facade
    // exists.
    static Orvel::Event<ScreenBase*> event;
    return event;
}

Orvel::Event<>& ScreenFacade::_pOnCurrentScreenChanged()
{
    static Orvel::Event<> event;
    return event;
}

Orvel::Event<>& ScreenFacade::_pOnCurrentLocationChanged()
{
    static Orvel::Event<> event;
    return event;
}

/* LIFECYCLE */

void ScreenFacade::OnCreated()
{
    EnsureCreated();
}

void ScreenFacade::EnsureCreated()
{
    if (_created)
        return;
    // Set before the work starts, so a nested call during setup returns at once instead of
    // building a second pool.
    _created = true;
    Facades<ScreenFacade>::Register(this);
    // The event belongs to the class and can outlive this object. The handler id is kept so that
    // OnDestroyed can remove a lambda that would otherwise hold a dangling pointer.
    _depthHandler =
        ScreenBase::_pOnScreenDepthChanged().Add([this](ScreenBase*) { CheckRefreshScreenOrder(); });
    if (!_uiRoot)
        _uiRoot = gameObject().GetComponentInChildren<Orvel::Canvas>(true);

    // The main flow needs one place, so a setting of 0 or below becomes 1. The default of 4 leaves
    // three flows for pop-ups.
    const int count = std::max(1, _screenFlowCountMax);
    _screenFlowPool = std::make_unique<KorvaEngine::ObjectPool<ScreenFlow*>>(
        count,
        [this]
        {
            // The facade owns the flow and the pool handles only the raw pointer. The change
            // handler is added here, once per flow, and not on each allocation, so a reused flow
            // does not report twice.
            _ownedFlows.push_back(std::make_unique<ScreenFlow>());
            ScreenFlow* flow = _ownedFlows.back().get();
            flow->_pOnScreenChanged().Add([this] { OnScreenChanged(); });
            return flow;
        },
        nullptr);
    _activeScreenFlows.reserve(static_cast<std::size_t>(count));
    // Taken before any pop-up can ask for a flow, and never given back, since DestroyFlow refuses
    // it.
    _mainScreenFlow = _screenFlowPool->Allocate();
    _activeScreenFlows.push_back(_mainScreenFlow);

    if (Orvel::Transform* root = gameObject().transform().Root())
        scene().KeepAcrossLoads(&root->gameObject());
}

void ScreenFacade::OnFirstActive()
{
    RegisterChildScreens();
}

void ScreenFacade::OnDestroyed()
{
    if (_depthHandler)
        ScreenBase::_pOnScreenDepthChanged().Remove(_depthHandler);
    // Another facade may have registered in the meantime, and its entry must stay.
    if (Facades<ScreenFacade>::Instance() == this)
        Facades<ScreenFacade>::Register(nullptr);
    // Runs while the flows still exist, and covers idle ones too, so no live screen keeps a
    // pointer to a flow that is freed with this facade.
    for (const auto& ref : _screens)
        if (ScreenBase* screen = ref.Get())
            for (const auto& flow : _ownedFlows)
                screen->ForgetFlow(flow.get());
}

/* REGISTRATION */

void ScreenFacade::RegisterChildScreens()
{
    EnsureCreated();
    if (_childScreensRegistered)
        return;
    // Set before registering, because a registration handler may call FindScreen, which comes back
    // here.
    _childScreensRegistered = true;
    std::vector<ScreenBase*> found;
    gameObject().GetComponentsInChildren<ScreenBase>(found, true);
    // This outer job stays open across the loop, so the jobs opened by each RegisterScreen call
    // never bring the count to zero. For two screens it goes 1, 2, 1, 2, 1, 0, and the screens are
    // sorted and notified once.
    BeginRegisteringScreens();
    for (ScreenBase* screen : found)
        RegisterScreen(screen);
    EndRegisteringScreens();
}

void ScreenFacade::BeginRegisteringScreens()
{
    _screenRegistrationJobs.BeginJob();
}

void ScreenFacade::EndRegisteringScreens()
{
    _screenRegistrationJobs.EndJob();
}

void ScreenFacade::RegisterScreen(ScreenBase* screen)
{
    if (!screen)
        return;
    EnsureCreated();
    // Makes a lone registration a batch of one, with its own closing step.
    _screenRegistrationJobs.BeginJob();
    if (std::find(_screens.begin(), _screens.end(), screen) == _screens.end())
        _screens.emplace_back(screen);
    // Dereferencing gives the runtime class, so a derived screen is mapped under its own type and
    // is not found by asking for its base.
    const std::type_index type = typeid(*screen);
    auto it = _screenSingletons.find(type);
    // An entry whose screen is gone counts as free and is overwritten. A live one is kept, so the
    // first screen of a class wins.
    if (it == _screenSingletons.end() || !it->second)
        _screenSingletons[type] = screen;
    else if (it->second.Get() != screen)
        Orvel::LogError(std::string(LOG_TAG) + "Different " + TypeNames::FullName(typeid(*screen)) +
                        " singleton already registered!");
    // By now the screen is listed and mapped, so its own hook and the event handlers can already
    // look it up.
    screen->RegisterScreen();
    _pOnRegisterScreen().Raise(screen);
    _screenRegistrationJobs.EndJob();
}

void ScreenFacade::OnEndRegistration()
{
    // Sorting comes first, so screens are notified after the new order is in place.
    CheckRefreshScreenOrder();
    // Iterates over a copy because a notified screen may register more screens, and growing
    // _screens would invalidate the loop.
    const std::vector<Orvel::Ref<ScreenBase>> screens = _screens;
    for (const auto& ref : screens)
        if (ScreenBase* screen = ref.Get())
            screen->OnNewScreensRegistered();
}

void ScreenFacade::CheckRefreshScreenOrder()
{
    // Depth changes during a batch are skipped here, as OnEndRegistration sorts when the batch
    // closes.
    if (!_screenRegistrationJobs._pHasJobs())
        RefreshScreenOrder(_screens);
}

void ScreenFacade::RefreshScreenOrder(const std::vector<Orvel::Ref<ScreenBase>>& screens)
{
    // Kept between calls to reuse its capacity. Being shared, it ties this method to one thread
    // and must not be in use when the method is entered again.
    static std::vector<ScreenBase*> scratch;
    scratch.clear();
    for (const auto& ref : screens)
        if (ScreenBase* screen = ref.Get())
            scratch.push_back(screen);
    StableSort(scratch, [](const ScreenBase* a, const ScreenBase* b) { return a->_pDepth() < b->_pDepth(); });
    // Indices are assigned in ascending order, so each move lands after those already placed.
    // Screens A, B, C with depths 5, 0, 5 end up as B at 0, A at 1 and C at 2.
    for (std::size_t i = 0; i < scratch.size(); ++i)
        scratch[i]->transform().SetSiblingIndex(static_cast<int>(i));
    scratch.clear();
}

ScreenBase* ScreenFacade::LoadScreenPrefab(const Orvel::TemplateRef& screenTemplate)
{
    EnsureCreated();
    if (!screenTemplate)
    {
        Orvel::LogError("ScreenFacade: LoadScreenPrefab: no template");
        return nullptr;
    }
    Orvel::Transform* parent = _uiRoot ? &_uiRoot->transform() : &transform();
    Orvel::GameObject* object = scene().Instantiate(screenTemplate, parent);
    if (!object)
        return nullptr; // Instantiate said why
    // FindScreen and the location string use the object's name, so the instance takes exactly the
    // name of the template's root.
    object->SetName(screenTemplate.asset->Root().name);
    object->transform().SetLocalScale(glm::vec3(1.0f));
    ScreenBase* screen = object->GetComponent<ScreenBase>();
    if (!screen)
    {
        Orvel::LogError("ScreenFacade: LoadScreenPrefab: '" + object->Name() + "' has no screen component");
        // An object without a screen would never be registered or shown, so it is removed instead
        // of being left under the parent.
        scene().DestroyImmediate(object);
        return nullptr;
    }
    // Registration runs before the object is switched off, so hooks and handlers see it in the
    // state it was instantiated in.
    RegisterScreen(screen);
    object->SetActive(false);
    return screen;
}

ScreenBase* ScreenFacade::FindScreen(const std::string& screenName)
{
    // Lets a lookup by name succeed even before OnFirstActive has registered the child screens.
    RegisterChildScreens();
    for (const auto& ref : _screens)
        if (ScreenBase* screen = ref.Get())
            if (screen->gameObject().Name() == screenName)
                return screen;
    return nullptr;
}

ScreenBase* ScreenFacade::SingletonOf(std::type_index type) const
{
    auto it = _screenSingletons.find(type);
    // Null covers both a class that was never registered and one whose screen no longer exists.
    return it == _screenSingletons.end() ? nullptr : it->second.Get();
}

/* SHOWING */

void ScreenFacade::ShowScreen(const std::string& screenName, bool doClearHistory,
                              bool doAddCurrentScreenToHistory, Callback onComplete)
{
    if (screenName.empty())
        return;
    ScreenBase* screen = FindScreen(screenName);
    // A failed lookup leaves the main flow untouched, and onComplete does not run.
    if (!screen)
    {
        Orvel::LogError("ScreenFacade: Failed to find screen: " + screenName);
        return;
    }
    ShowScreen(screen, doClearHistory, doAddCurrentScreenToHistory, std::move(onComplete));
}

void ScreenFacade::ShowScreen(ScreenBase* screen, bool doClearHistory, bool doAddCurrentScreenToHistory,
                              Callback onComplete)
{
    EnsureCreated();
    if (!_mainScreenFlow)
    {
        Orvel::LogError("ScreenFacade: ShowScreen: Null _mainScreenFlow");
        return;
    }
    _mainScreenFlow->ShowScreen(screen, doClearHistory, doAddCurrentScreenToHistory, std::move(onComplete));
}

void ScreenFacade::ShowPreviousScreen(Callback onComplete)
{
    EnsureCreated();
    if (!_mainScreenFlow)
    {
        Orvel::LogError("ScreenFacade: ShowPreviousScreen: Null _mainScreenFlow");
        return;
    }
    _mainScreenFlow->ShowPreviousScreen(std::move(onComplete));
}

void ScreenFacade::ShowNoScreen(bool doClearHistory, bool doAddCurrentScreenToHistory, Callback onComplete)
{
    EnsureCreated();
    if (!_mainScreenFlow)
    {
        Orvel::LogError("ScreenFacade: ShowNoScreen: Null _mainScreenFlow");
        return;
    }
    _mainScreenFlow->ShowNoScreen(doClearHistory, doAddCurrentScreenToHistory, std::move(onComplete));
}

void ScreenFacade::ShowPopupOverlay(ScreenBase* screen, Callback onShowComplete, Callback onFlowEnd)
{
    EnsureCreated();
    ScreenFlow* flow = CreateFlow(std::move(onFlowEnd));
    if (!flow)
    {
        Orvel::LogError("ScreenFacade: ShowScreenInNewFlow: Failed to create new flow");
        return;
    }
    // CreateFlow has already attached the end handler, so an end raised during this call still
    // reaches it.
    flow->ShowScreen(screen, false, true, std::move(onShowComplete));
}

ScreenFlow* ScreenFacade::CreateFlow(Callback onEnd)
{
    ScreenFlow* flow = _screenFlowPool ? _screenFlowPool->Allocate() : nullptr;
    if (!flow)
        return nullptr;
    flow->Reset();
    // The caller's callback runs before the flow is released. A pop-up opened from inside it
    // therefore gets a different flow, and the ending one still counts as in use.
    flow->_pOnEnd().Add(
        [this, flow, onEnd = std::move(onEnd)]
        {
            if (onEnd)
                onEnd();
            DestroyFlow(flow);
        });
    if (std::find(_activeScreenFlows.begin(), _activeScreenFlows.end(), flow) == _activeScreenFlows.end())
        _activeScreenFlows.push_back(flow);
    return flow;
}

void ScreenFacade::DestroyFlow(ScreenFlow* flow)
{
    // The main flow must stay allocated, because the page methods use it without allocating.
    if (!flow || flow == _mainScreenFlow)
        return;
    auto it = std::find(_activeScreenFlows.begin(), _activeScreenFlows.end(), flow);
    // A flow missing from the list was already released, so a second call cannot free it to the
    // pool twice.
    if (it == _activeScreenFlows.end())
        return;
    // Removed before OnScreenChanged runs, so the top screen and the location are worked out
    // without this flow.
    _activeScreenFlows.erase(it);
    _screenFlowPool->Free(flow);
    OnScreenChanged();
}

/* CURRENT SCREEN AND LOCATION */

void ScreenFacade::OnScreenChanged()
{
    // Puts the deepest value last among flows that have a screen. Two flows without one compare as
    // equal, which keeps the ordering strict. A pop-up at depth 10, an empty flow and a page at
    // depth 0 become page, pop-up, empty.
    StableSort(_activeScreenFlows,
               [](const ScreenFlow* a, const ScreenFlow* b)
               {
                   const ScreenBase* sa = a->_pCurrentScreen();
                   const ScreenBase* sb = b->_pCurrentScreen();
                   if (!sa || !sb)
                       return sa != nullptr && sb == nullptr; // flows without a screen go last
                   return sa->_pDepth() < sb->_pDepth();
               });

    ScreenBase* top = nullptr;
    // Walks from the back and passes over empty flows, so the first screen met has the greatest
    // depth.
    for (auto it = _activeScreenFlows.rbegin(); it != _activeScreenFlows.rend() && !top; ++it)
        top = (*it)->_pCurrentScreen();
    if (top != _currentScreen.Get())
    {
        // Stored before the event, so handlers read the new screen. The location is rebuilt
        // afterwards, and they still read the old one.
        _currentScreen = top;
        _pOnCurrentScreenChanged().Raise();
    }

    // Joins names in the sorted order: a page named Home below a pop-up named Settings gives
    // Home.Settings. With no screens the string is empty.
    _locationBuffer.clear();
    for (const ScreenFlow* flow : _activeScreenFlows)
    {
        const ScreenBase* screen = flow->_pCurrentScreen();
        if (!screen)
            continue;
        if (!_locationBuffer.empty())
            _locationBuffer += '.';
        _locationBuffer += screen->gameObject().Name();
    }
    // The location has no value until the first pass, so that pass raises the event even when the
    // string is empty. The previous location then has no value either.
    if (!_currentLocation || *_currentLocation != _locationBuffer)
    {
        _previousLocation = std::move(_currentLocation);
        _currentLocation = _locationBuffer;
        _pOnCurrentLocationChanged().Raise();
    }
}

ScreenBase* ScreenFacade::_pCurrentScreen() const
{
    return _currentScreen.Get();
}

Orvel::Canvas* ScreenFacade::_pUIRoot() const
{
    return _uiRoot.Get();
}

bool ScreenFacade::_pIsAnyScreenTweening() const
{
    for (const ScreenFlow* flow : _activeScreenFlows)
        if (flow->_pIsTransitioning())
            return true;
    return false;
}

/* QUERIES */

bool ScreenFacade::IsScreenOnTop(const ScreenBase* screen) const
{
    return screen && !_activeScreenFlows.empty() && screen->_pScreenFlow() == _activeScreenFlows.back();
}

void ScreenFacade::ForEachActiveScreen(const DScreenAction& action)
{
    if (!action)
        return;
    // A snapshot: an action may end a flow, which takes it out of the list.
    const std::vector<ScreenFlow*> flows = _activeScreenFlows;
    // A flow that an earlier action ended is still a valid pointer, because _ownedFlows keeps it
    // alive.
    for (ScreenFlow* flow : flows)
    {
        ScreenBase* screen = flow->_pCurrentScreen();
        if (!screen)
            continue;
        action(*screen);
        if (const auto* layers = screen->_pLayers())
        {
            // Copied for the same reason as the flows: an action may change the layer list during
            // the loop.
            const std::vector<Orvel::Ref<ScreenBase>> copy = *layers;
            for (const auto& ref : copy)
                if (ScreenBase* layer = ref.Get())
                    action(*layer);
        }
    }
}

ScreenBase* ScreenFacade::FindActiveScreen(const DScreenPredicate& pred)
{
    if (!pred)
        return nullptr;
    const std::vector<ScreenFlow*> flows = _activeScreenFlows;
    // Searches from the front of the sorted list, so with matches in two flows the one with the
    // lower depth wins.
    for (ScreenFlow* flow : flows)
        if (ScreenBase* screen = flow->_pCurrentScreen())
            if (ScreenBase* found = screen->FindLayer(true, pred))
                return found;
    return nullptr;
}

bool ScreenFacade::ScreenToCanvasWorldPoint(const glm::vec2& screenPoint, glm::vec3& worldPoint) const
{
    worldPoint = glm::vec3(0.0f);
    Orvel::Canvas* root = _uiRoot.Get();
    if (!root || !root->Rect())
        return false;
    // A UI camera set on the facade takes precedence; the canvas is asked about its own view only
    // when there is none.
    Orvel::GameObject* camera = _uiCamera.Get();
    Orvel::UICameraView view;
    if (!camera)
    {
        // An overlay canvas is seen through no camera: its plane is the screen itself.
        if (root->GetCameraView(view))
            return false;
        return Orvel::UIPoint::ScreenToWorldPoint(*root->Rect(), screenPoint, nullptr, worldPoint);
    }
    if (!Orvel::UICameraView::Resolve(camera, view))
        return false;
    return Orvel::UIPoint::ScreenToWorldPoint(*root->Rect(), screenPoint, &view, worldPoint);
}

void ScreenFacade::DebugRender() const
{
    const std::vector<ScreenFlow*> flows = _activeScreenFlows;
    int leftX = 25;
    // Each flow gets a column 180 further right, so four flows start at 25, 205, 385 and 565.
    for (const ScreenFlow* flow : flows)
    {
        flow->DebugRender(leftX, 25, 180, 25);
        leftX += 180;
    }
}

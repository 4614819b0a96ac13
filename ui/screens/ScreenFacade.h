#pragma once
// Owns every screen: registers them (those under its own object in its first frame, and those made later
// from screen templates), keeps them drawn in depth order, and shows them through flows: the main flow
// for full-screen pages with a back history, and one flow from a fixed pool per open pop-up. It tracks
// the screen on top (the current screen) and a dotted location string naming the screens of all flows,
// and raises events when either changes. Reached through Facades<ScreenFacade>. Main thread only.

#include "core/pools/ObjectPool.h"
#include "engine/assets/Template.h"
#include "engine/core/Event.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "net/jobs/JobCounter.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>

namespace Orvel
{
class Canvas;
}
class ScreenBase;
class ScreenFlow;

class ScreenFacade : public Orvel::Behaviour
{
    ORVEL_REFLECT(ScreenFacade)

public:
    using Callback = std::function<void()>;
    using DScreenAction = std::function<void(ScreenBase&)>;
    using DScreenPredicate = std::function<bool(ScreenBase&)>;

    static constexpr const char* LOG_TAG = "[ScreenFacade] ";
    static constexpr int DEFAULT_SCREEN_FLOW_COUNT_MAX = 4;

    ScreenFacade();
    ~ScreenFacade() override;

    /* REGISTRATION */
    /// Opens and closes one registration job: the end-of-registration step runs once after a batch.
    void BeginRegisteringScreens();
    void EndRegisteringScreens();
    /// Registers a screen (once); a second screen of the same class is listed but not mapped.
    void RegisterScreen(ScreenBase* screen);
    /// Instantiates a screen template under the UI root (or the facade), registers it and hides it; null
    /// (with an error line) when the template cannot be instantiated or carries no screen.
    ScreenBase* LoadScreenPrefab(const Orvel::TemplateRef& screenTemplate);
    /// The first registered screen whose object has exactly this name, or null.
    ScreenBase* FindScreen(const std::string& screenName);

    /* SHOWING */
    /// Shows a registered screen by name in the main flow (an empty name does nothing).
    void ShowScreen(const std::string& screenName, bool doClearHistory = false,
                    bool doAddCurrentScreenToHistory = true, Callback onComplete = {});
    void ShowScreen(ScreenBase* screen, bool doClearHistory = false, bool doAddCurrentScreenToHistory = true,
                    Callback onComplete = {});
    void ShowPreviousScreen(Callback onComplete = {});
    void ShowNoScreen(bool doClearHistory = false, bool doAddCurrentScreenToHistory = true,
                      Callback onComplete = {});
    /// Shows a screen in a pop-up flow of its own; onFlowEnd runs when that flow ends. With every flow in
    /// use, an error line and nothing else (no callback runs).
    void ShowPopupOverlay(ScreenBase* screen, Callback onShowComplete = {}, Callback onFlowEnd = {});

    /* QUERIES */
    /// The screen's flow is the top one (layers share their host's flow).
    bool IsScreenOnTop(const ScreenBase* screen) const;
    /// Each flow's current screen and its layers, flows in order.
    void ForEachActiveScreen(const DScreenAction& action);
    ScreenBase* FindActiveScreen(const DScreenPredicate& pred);
    template <typename T> T* FindActiveScreenOfType()
    {
        return dynamic_cast<T*>(
            FindActiveScreen([](ScreenBase& s) { return dynamic_cast<T*>(&s) != nullptr; }));
    }
    /// The first registered screen of exactly class T, or null.
    template <typename T> T* GetScreenInstance() const { return dynamic_cast<T*>(SingletonOf(typeid(T))); }
    /// The world point on the UI root's plane under a screen point, seen through the UI camera (an
    /// overlay root without a UI camera is the screen itself); false (world at the origin) without a UI
    /// root, for a camera root without a UI camera, or when the point misses the plane.
    bool ScreenToCanvasWorldPoint(const glm::vec2& screenPoint, glm::vec3& worldPoint) const;
    /// Sorts screens by depth (stable) and gives each object that place among its siblings.
    static void RefreshScreenOrder(const std::vector<Orvel::Ref<ScreenBase>>& screens);
    /// Draws each active flow's column in the immediate-mode GUI pass.
    void DebugRender() const;

    /* PROPERTIES */
    Orvel::GameObject* _pMainUICamera() const { return _uiCamera.Get(); }
    Orvel::Canvas* _pUIRoot() const;
    ScreenBase* _pCurrentScreen() const;
    const std::optional<std::string>& _pCurrentLocation() const { return _currentLocation; }
    const std::optional<std::string>& _pPreviousLocation() const { return _previousLocation; }
    ScreenFlow* _pMainScreenFlow() const { return _mainScreenFlow; }
    const std::vector<ScreenFlow*>& _pActiveScreenFlows() const { return _activeScreenFlows; }
    const std::vector<Orvel::Ref<ScreenBase>>& _pScreens() const { return _screens; }
    bool _pIsAnyScreenTweening() const;

    /* EVENTS */
    static Orvel::Event<ScreenBase*>& _pOnRegisterScreen();
    static Orvel::Event<>& _pOnCurrentScreenChanged();
    static Orvel::Event<>& _pOnCurrentLocationChanged();

    // Hooks, called by the engine only.
    /// The creation step: registers with Facades, makes the flow pool and the main flow.
    void OnCreated() override;
    /// Registers the screens under the facade's object.
    void OnFirstActive() override;
    void OnDestroyed() override;

private:
    void EnsureCreated();
    void RegisterChildScreens();
    void OnEndRegistration();
    void CheckRefreshScreenOrder();
    ScreenFlow* CreateFlow(Callback onEnd);
    void DestroyFlow(ScreenFlow* flow);
    void OnScreenChanged();
    ScreenBase* SingletonOf(std::type_index type) const;

    // Scene editor.
    Orvel::Ref<Orvel::Canvas> _uiRoot;
    Orvel::Ref<Orvel::GameObject> _uiCamera;
    int _screenFlowCountMax = DEFAULT_SCREEN_FLOW_COUNT_MAX;

    bool _created = false;
    bool _childScreensRegistered = false;
    std::vector<Orvel::Ref<ScreenBase>> _screens;
    std::map<std::type_index, Orvel::Ref<ScreenBase>> _screenSingletons;
    KorvaEngine::JobCounter _screenRegistrationJobs;
    std::vector<std::unique_ptr<ScreenFlow>> _ownedFlows;
    std::unique_ptr<KorvaEngine::ObjectPool<ScreenFlow*>> _screenFlowPool;
    ScreenFlow* _mainScreenFlow = nullptr;
    std::vector<ScreenFlow*> _activeScreenFlows;
    Orvel::Ref<ScreenBase> _currentScreen;
    std::optional<std::string> _currentLocation;
    std::optional<std::string> _previousLocation;
    std::string _locationBuffer;
    Orvel::EventId _depthHandler = 0;
};

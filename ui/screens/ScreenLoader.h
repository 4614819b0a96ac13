#pragma once
// A start-up participant that makes the screens from their templates: one template per frame is
// instantiated and registered with the screen facade, and once all are in, the first screen of an
// entry marked immediatelyShowOnLoad is shown. N templates take N + 1 frames.
//
// Code that needs the screens waits for them with CallWhenScreensLoaded: a loader counts as pending
// from the moment it is created until it has shown its first screen (or is destroyed), so objects
// created after it in the same scene see it.

#include "engine/core/Event.h"
#include "engine/reflect/TypeRegistry.h"
#include "startup/InitialisationObject.h"
#include "ui/screens/ScreenLoaderInfo.h"

#include <functional>
#include <vector>

class ScreenLoader : public InitialisationObject
{
    ORVEL_REFLECT(ScreenLoader)

public:
    static constexpr const char* LOG_TAG = "[ScreenLoader] ";

    // Scene editor.
    std::vector<ScreenLoaderInfo> screensToLoad;
    bool dontDestroyOnLoad = true;
    /// Kept for scene files that set it; nothing reads it.
    bool initialiseGameSceneAfterScreenLoad = true;

    bool _pIsLoading() const { return _isLoading; }

    /* WAITING FOR THE SCREENS */
    /// A screen loader exists that has not yet ended (registered its screens and shown the first one).
    static bool _pIsAnyLoaderPending() { return _sPendingLoaders > 0; }
    /// Runs action once no screen loader is pending: at once (returning 0) when none is, else when the
    /// last pending one ends; the id returned cancels the wait.
    static Orvel::EventId CallWhenScreensLoaded(std::function<void()> action);
    static void CancelWhenScreensLoaded(Orvel::EventId id);

    // Hooks, called by the engine only.
    void OnCreated() override;
    void OnFrameStep() override;
    /// A loader that goes before it ends releases those that wait for the screens.
    void OnDestroyed() override;

protected:
    void startInitialising() override;
    InitialisationState updateInitialisation() override { return _currentState; }

private:
    void EndLoading();
    /// Ends this loader's pending count (once) and, with the last one, runs the waiting actions.
    void EndPending();

    int _currentScreenLoad = 0;
    int _numScreensToLoad = 0;
    bool _isLoading = false;
    bool _isPending = false;

    static inline int _sPendingLoaders = 0;
    static inline Orvel::Event<> _sOnScreensLoaded;
};

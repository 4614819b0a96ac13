#pragma once
// A start-up participant that makes the screens from their templates: one template per frame is
// instantiated and registered with the screen facade, and once all are in, the first screen of an
// entry marked immediatelyShowOnLoad is shown. N templates take N + 1 frames.

#include "engine/reflect/TypeRegistry.h"
#include "startup/InitialisationObject.h"
#include "ui/screens/ScreenLoaderInfo.h"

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

    // Hooks, called by the engine only.
    void OnCreated() override;
    void OnFrameStep() override;

protected:
    void startInitialising() override;
    InitialisationState updateInitialisation() override { return _currentState; }

private:
    void EndLoading();

    int _currentScreenLoad = 0;
    int _numScreensToLoad = 0;
    bool _isLoading = false;
};

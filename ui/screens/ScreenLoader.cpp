/*
 * Loads screen templates step by step from OnFrameStep once startInitialising has reset the
 * counters. Both normal completion and destruction lead to EndPending, which lowers a count shared
 * by the loaders; the one that brings it to zero releases the waiting actions.
 */
#include "ui/screens/ScreenLoader.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "startup/Facades.h"
#include "ui/screens/ScreenBase.h"
#include "ui/screens/ScreenFacade.h"

ORVEL_REGISTER_TYPE(ScreenLoader, InitialisationObject)
{
    type.Field("screensToLoad", &ScreenLoader::screensToLoad)
        .Field("dontDestroyOnLoad", &ScreenLoader::dontDestroyOnLoad)
        .Field("initialiseGameSceneAfterScreenLoad", &ScreenLoader::initialiseGameSceneAfterScreenLoad);
}

void ScreenLoader::OnCreated()
{
    // Counted at creation rather than at the start of loading; the flag stops a second call from
    // counting this loader twice.
    if (!_isPending)
    {
        _isPending = true;
        ++_sPendingLoaders;
    }
    if (dontDestroyOnLoad && !gameObject().transform().Parent())
        scene().KeepAcrossLoads(&gameObject());
    InitialisationObject::OnCreated();
}

void ScreenLoader::startInitialising()
{
    _currentState = InitialisationState::INITIALISING;
    _currentScreenLoad = 0;
    _numScreensToLoad = static_cast<int>(screensToLoad.size());
    _isLoading = true;
}

void ScreenLoader::OnFrameStep()
{
    if (!_isLoading)
        return;
    ScreenFacade* facade = Facades<ScreenFacade>::Instance();
    if (!facade)
    {
        Orvel::LogError(std::string(LOG_TAG) + "No screen facade: the screens cannot be registered");
        EndLoading();
        return;
    }
    // Two entries take three frames: begin and load the first, load the second, then end
    // registering and show. An empty list begins and ends in one frame.
    if (_currentScreenLoad == 0)
        facade->BeginRegisteringScreens();
    if (_currentScreenLoad < _numScreensToLoad)
    {
        const std::size_t index = static_cast<std::size_t>(_currentScreenLoad);
        // An entry without a template is skipped but still uses its frame.
        if (index < screensToLoad.size() && screensToLoad[index].screenBase.asset)
            facade->LoadScreenPrefab(screensToLoad[index].screenBase);
        ++_currentScreenLoad;
        return;
    }
    facade->EndRegisteringScreens();
    ScreenBase* first = nullptr;
    for (const ScreenLoaderInfo& info : screensToLoad)
    {
        if (!info.immediatelyShowOnLoad || !info.screenBase.asset)
            continue;
        // Screens are looked up by the name of the template's root object; if one is not found,
        // the next marked entry is tried.
        if (ScreenBase* screen = facade->FindScreen(info.screenBase.asset->Root().name))
        {
            first = screen;
            break;
        }
    }
    if (first)
        facade->ShowScreen(first, false, true);
    EndLoading();
}

void ScreenLoader::EndLoading()
{
    _isLoading = false;
    _currentState = InitialisationState::FINISHED;
    EndPending();
}

void ScreenLoader::OnDestroyed()
{
    _isLoading = false;
    InitialisationObject::OnDestroyed();
    EndPending();
}

void ScreenLoader::EndPending()
{
    // OnDestroyed also comes here after a normal end, and a second decrement would release waiters
    // while another loader is pending.
    if (!_isPending)
        return;
    _isPending = false;
    if (--_sPendingLoaders == 0)
        _sOnScreensLoaded.RaiseAndClear();
}

Orvel::EventId ScreenLoader::CallWhenScreensLoaded(std::function<void()> action)
{
    if (!action)
        return 0;
    // The 0 returned here means there is nothing to cancel, and CancelWhenScreensLoaded ignores
    // it.
    if (!_pIsAnyLoaderPending())
    {
        action();
        return 0;
    }
    return _sOnScreensLoaded.Add(std::move(action));
}

void ScreenLoader::CancelWhenScreensLoaded(Orvel::EventId id)
{
    if (id != 0)
        _sOnScreensLoaded.Remove(id);
}

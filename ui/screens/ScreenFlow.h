#pragma once
// One stack of navigation: shows one screen at a time through its transition and keeps the earlier
// screens (oldest first) for going back. A request made while a transition runs retargets it (out
// stage) or cancels the incoming screen and starts again (in stage); the completion of the request it
// replaced is never called. Owned by the screen facade. Main thread only.

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "ui/screens/ScreenTransition.h"

#include <functional>
#include <vector>

class ScreenBase;

class ScreenFlow
{
public:
    using Callback = std::function<void()>;

    static constexpr const char* LOG_TAG = "[ScreenFlow] ";

    ScreenFlow();
    ScreenFlow(const ScreenFlow&) = delete;
    ScreenFlow& operator=(const ScreenFlow&) = delete;

    /// Drops the end handlers, the current screen and the history, and resets the transition (the
    /// screen-changed handlers stay).
    void Reset();

    /// Moves to nextScreen (none is refused with an error line). Clearing the history also means the
    /// current screen is not added to it.
    void ShowScreen(ScreenBase* nextScreen, bool doClearHistory = false,
                    bool doAddCurrentScreenToHistory = true, Callback onComplete = {});
    /// Goes back to the last screen of the history; with nothing to go back to, calls onComplete at once.
    void ShowPreviousScreen(Callback onComplete = {});
    /// Moves to no screen.
    void ShowNoScreen(bool doClearHistory = false, bool doAddCurrentScreenToHistory = true,
                      Callback onComplete = {});
    /// Moves to no screen, then raises _pOnEnd and calls onComplete.
    void End(Callback onComplete = {});

    /// Draws the flow's screens and history as a column of boxes in the immediate-mode GUI pass.
    void DebugRender(int leftX, int topY, int columnWidth, int lineHeight) const;

    /// The shown screen, or during a transition the transition's screen.
    ScreenBase* _pCurrentScreen() const;
    bool _pIsTransitioning() const
    {
        return _screenTransition._pCurrentStage() != ScreenTransition::EStage::NULL_STAGE;
    }
    bool _pIsTransitioningIn() const
    {
        return _screenTransition._pCurrentStage() == ScreenTransition::EStage::IN;
    }
    bool _pIsTransitioningOut() const
    {
        return _screenTransition._pCurrentStage() == ScreenTransition::EStage::OUT;
    }
    IScreenTransitionManager& _pTransitionManager() { return _screenTransition; }
    const ScreenTransition& _pTransition() const { return _screenTransition; }
    const std::vector<Orvel::Ref<ScreenBase>>& _pScreenHistory() const { return _screenHistory; }

    /// Raised when a transition completes.
    Orvel::Event<>& _pOnScreenChanged() { return _onScreenChanged; }
    /// Raised when the flow ends.
    Orvel::Event<>& _pOnEnd() { return _onEnd; }

private:
    void DoScreenTransition(bool doClearHistory, bool doAddCurrScreenToHistory, ScreenBase* nextScreen,
                            Callback onComplete);

    Orvel::Ref<ScreenBase> _currentScreen;
    std::vector<Orvel::Ref<ScreenBase>> _screenHistory;
    ScreenTransition _screenTransition;
    Orvel::Event<> _onScreenChanged;
    Orvel::Event<> _onEnd;
};

/*
 * Turns navigation requests into runs of one ScreenTransition. Showing, going back and ending
 * funnel into DoScreenTransition, which retargets, cancels or starts the transition according to
 * its stage. `_currentScreen` is emptied when a run starts and filled by the completion wrapper,
 * so an empty reference means either a move in progress or no screen. History is therefore added
 * to only from a settled screen.
 */
#include "ui/screens/ScreenFlow.h"

#include "engine/core/Log.h"
#include "engine/gui/GuiSystem.h"
#include "ui/screens/ScreenBase.h"

#include <imgui.h>
#include <string>

ScreenFlow::ScreenFlow() : _screenTransition(this)
{
    Reset();
}

// Pending completions are dropped without being called.
void ScreenFlow::Reset()
{
    _onEnd.Clear();
    _currentScreen.Reset();
    _screenHistory.clear();
    _screenTransition.Reset();
}

ScreenBase* ScreenFlow::_pCurrentScreen() const
{
    if (ScreenBase* current = _currentScreen.Get())
        return current;
    return _screenTransition._pCurrentScreen();
}

void ScreenFlow::DoScreenTransition(bool doClearHistory, bool doAddCurrScreenToHistory,
                                    ScreenBase* nextScreen, Callback onComplete)
{
    if (doClearHistory)
        _screenHistory.clear();
    // `_currentScreen` is set before the event and the callback, so both see the new screen and
    // may start another move from it.
    Callback completion =
        [this, next = Orvel::Ref<ScreenBase>(nextScreen), onComplete = std::move(onComplete)]
    {
        _currentScreen = next;
        _onScreenChanged.Raise();
        if (onComplete)
            onComplete();
    };
    // Only the target changes here, so no history is added. With A leaving for B, a request for C
    // leaves A in the history and B never enters it.
    if (_screenTransition._pCurrentStage() == ScreenTransition::EStage::OUT)
    {
        _screenTransition.Modify(nextScreen, std::move(completion));
        return;
    }
    if (_screenTransition._pCurrentStage() == ScreenTransition::EStage::IN)
        _screenTransition.Cancel();
    ScreenBase* current = _currentScreen.Get();
    // Nothing has to exit, also after the cancel above, so the in stage starts directly and takes
    // its flow from `this`.
    if (!current)
    {
        _currentScreen.Reset();
        _screenTransition.Init(this, nextScreen, std::move(completion));
        return;
    }
    // Pushed before Init, which can run the completion inside the call.
    if (doAddCurrScreenToHistory)
        _screenHistory.emplace_back(current);
    _currentScreen.Reset();
    _screenTransition.Init(current, nextScreen, std::move(completion));
}

void ScreenFlow::ShowScreen(ScreenBase* nextScreen, bool doClearHistory, bool doAddCurrentScreenToHistory,
                            Callback onComplete)
{
    if (!nextScreen)
    {
        Orvel::LogError(std::string(LOG_TAG) + "Null nextScreen");
        return;
    }
    // Without the second condition the current screen would be pushed onto the history just
    // cleared.
    DoScreenTransition(doClearHistory, doAddCurrentScreenToHistory && !doClearHistory, nextScreen,
                       std::move(onComplete));
}

void ScreenFlow::ShowNoScreen(bool doClearHistory, bool doAddCurrentScreenToHistory, Callback onComplete)
{
    DoScreenTransition(doClearHistory, doAddCurrentScreenToHistory && !doClearHistory, nullptr,
                       std::move(onComplete));
}

void ScreenFlow::ShowPreviousScreen(Callback onComplete)
{
    // During a transition `_currentScreen` is empty, so a back request leaves the history
    // untouched.
    if (!_currentScreen.Get() || _screenHistory.empty())
    {
        if (onComplete)
            onComplete();
        return;
    }
    // The screen being left is not pushed: from C with history A, B this shows B and leaves A.
    ScreenBase* previous = _screenHistory.back().Get();
    _screenHistory.pop_back();
    if (!previous)
    {
        Orvel::LogError(std::string(LOG_TAG) + "Null prevScreen");
        return;
    }
    DoScreenTransition(false, false, previous, std::move(onComplete));
}

void ScreenFlow::End(Callback onComplete)
{
    // The wrapper runs first, so end handlers follow the screen-changed event. A request that
    // replaces this one also discards the end event.
    DoScreenTransition(false, true, nullptr,
                       [this, onComplete = std::move(onComplete)]
                       {
                           _onEnd.Raise();
                           if (onComplete)
                               onComplete();
                       });
}

void ScreenFlow::DebugRender(int leftX, int /*topY*/, int columnWidth, int lineHeight) const
{
    const Orvel::GuiSystem* gui = Orvel::GuiSystem::Current();
    if (!gui || !gui->FrameOpen())
        return;
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    const auto box = [&](int y, const std::string& text)
    {
        const ImVec2 min(static_cast<float>(leftX), static_cast<float>(y));
        const ImVec2 max(min.x + static_cast<float>(columnWidth), min.y + static_cast<float>(lineHeight));
        draw->AddRectFilled(min, max, IM_COL32(20, 20, 30, 200));
        draw->AddRect(min, max, IM_COL32(200, 200, 220, 255));
        draw->AddText(ImVec2(min.x + 4.0f, min.y + 4.0f), IM_COL32(255, 255, 255, 255), text.c_str());
    };
    const auto nameOf = [](const ScreenBase* screen)
    { return screen ? screen->_pScreenName() : std::string(); };
    if (_pIsTransitioning())
    {
        // With a lineHeight of 20 these boxes start at 10 and 30, the idle box at 20 and the
        // history at 60, newest first.
        box(lineHeight / 2, nameOf(_screenTransition._pScreenIn()));
        box(lineHeight / 2 + lineHeight, nameOf(_screenTransition._pScreenOut()));
    }
    else
    {
        box(lineHeight, nameOf(_currentScreen.Get()));
    }
    int y = 3 * lineHeight;
    for (auto it = _screenHistory.rbegin(); it != _screenHistory.rend(); ++it, y += lineHeight)
    {
        const ScreenBase* screen = it->Get();
        box(y, screen ? screen->_pScreenName() : std::string("null"));
    }
}

#pragma once
// A running engine with a screen facade and helpers to make screens with scripted tweeners, for the
// screen, flow and element tests. Frames are 50 ms of unscaled time.

#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "startup/InitialisationFacade.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "ui/screens/IScreenTweener.h"
#include "ui/screens/ScreenBase.h"
#include "ui/screens/ScreenFacade.h"
#include "ui/screens/ScreenFlow.h"

#include <string>
#include <vector>

namespace ui_test
{
/// A tweener with fixed durations that never ends a tween by itself (the screen's clock or an end
/// signal does). Records how often each tween began and was forced to its end.
class TestTweener : public Orvel::Behaviour, public IScreenTweener
{
public:
    float inDuration = -1.0f;
    float outDuration = -1.0f;
    bool tweenIn = true;
    bool tweenOut = true;
    bool blocking = true;
    int beginsIn = 0;
    int beginsOut = 0;
    int forcedEnds = 0;
    bool tweeningIn = false;
    bool tweeningOut = false;

    bool _pIsAutoTweenIn() const override { return tweenIn; }
    bool _pIsAutoTweenOut() const override { return tweenOut; }
    float _pAutoTweenInDuration() const override { return inDuration; }
    float _pAutoTweenOutDuration() const override { return outDuration; }
    bool _pIsAutoTweenOutBlocking() const override { return blocking; }
    bool _pIsTweeningIn() const override { return tweeningIn; }
    bool _pIsTweeningOut() const override { return tweeningOut; }
    void BeginAutoTweenIn() override
    {
        ++beginsIn;
        tweeningIn = true;
        tweeningOut = false;
    }
    void BeginAutoTweenOut() override
    {
        ++beginsOut;
        tweeningOut = true;
        tweeningIn = false;
    }
    void ForceEndTween() override
    {
        ++forcedEnds;
        tweeningIn = tweeningOut = false;
    }
};

/// A screen that counts its hooks and exposes its scene-editor settings.
class TestScreen : public ScreenBase
{
public:
    int shows = 0;
    int showCompletes = 0;
    int exits = 0;
    int exitCompletes = 0;
    int softExits = 0;

    void SetDisableInputWhileExiting(bool v) { _isDisableInputWhileExiting = v; }
    void SetDisableInputWhileUnfocused(bool v) { _isDisableInputWhileUnfocused = v; }
    void SetFocusFade(bool v) { _isFocusFade = v; }
    using ScreenBase::CheckFocused;

protected:
    void OnShowScreen() override
    {
        ++shows;
        ScreenBase::OnShowScreen();
    }
    void OnExitScreen() override
    {
        ++exits;
        ScreenBase::OnExitScreen();
    }
    void OnScreenShowComplete() override
    {
        ++showCompletes;
        ScreenBase::OnScreenShowComplete();
    }
    void OnScreenExitComplete() override
    {
        ++exitCompletes;
        ScreenBase::OnScreenExitComplete();
    }
    void OnScreenSoftExitComplete() override
    {
        ++softExits;
        ScreenBase::OnScreenSoftExitComplete();
    }
};

class ScreensFixture : public KfTest::EngineFixture
{
protected:
    static constexpr float kFrame = 0.05f;

    ScreensFixture()
    {
        Orvel::Time::SetMaximumDeltaTime(1.0f);
        InitialisationFacade::ResetForNewRun(); // start-up objects of this test get a new sequencer
        _facadeObject = scene().CreateObject("ScreenFacade");
        _facade = _facadeObject->AddComponent<ScreenFacade>();
    }

    /// A hidden screen under the facade; tweeners given as {in, out, blocking} durations.
    template <typename T = TestScreen> T* MakeScreen(const std::string& name, int depth = 0)
    {
        Orvel::GameObject* object = scene().CreateObject(name, &_facadeObject->transform());
        T* screen = object->AddComponent<T>();
        screen->_pDepth(depth);
        object->SetActive(false);
        return screen;
    }
    TestTweener* AddTweener(ScreenBase* screen, float in, float out, bool blocking = true)
    {
        TestTweener* tweener = screen->gameObject().AddComponent<TestTweener>();
        tweener->inDuration = in;
        tweener->outDuration = out;
        tweener->blocking = blocking;
        return tweener;
    }
    void Frame(int frames = 1) { Step(frames, kFrame); }
    /// Runs frames until cond holds or seconds pass; returns the unscaled time it held at (-1: never).
    template <typename F> double FrameUntil(F cond, float seconds = 3.0f)
    {
        const double end = Orvel::Time::unscaledTime() + seconds;
        while (Orvel::Time::unscaledTime() < end)
        {
            if (cond())
                return Orvel::Time::unscaledTime();
            Frame();
        }
        return cond() ? Orvel::Time::unscaledTime() : -1.0;
    }
    ScreenFlow& Main() { return *_facade->_pMainScreenFlow(); }

    /// Tests that expect error lines (and assert them on their own capture) call this.
    void AllowErrors() { _allowErrors = true; }
    /// Several test screens share one class: their duplicate-class lines are expected; any other error
    /// line fails the test.
    void TearDown() override
    {
        if (_allowErrors)
            return;
        for (const auto& line : _log.Lines())
            if (line.type == Orvel::LogType::Error &&
                line.text.find("singleton already registered") == std::string::npos)
                ADD_FAILURE() << "unexpected error line: " << line.text;
    }

    KfTest::LogCapture _log;
    bool _allowErrors = false;

    Orvel::GameObject* _facadeObject = nullptr;
    ScreenFacade* _facade = nullptr;
};
} // namespace ui_test

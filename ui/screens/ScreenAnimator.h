#pragma once
// A tweener driven by the UI animator on the screen's object: showing sets its bool "SHOW" to true and
// exiting sets it to false; the animations end the tweens themselves by calling ANIM_EVENT_EndTweenIn
// and ANIM_EVENT_EndTweenOut at their last frame (so both durations are -1).

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "ui/screens/IScreenTweener.h"

namespace Orvel
{
class UIAnimator;
}
class ScreenBase;

class ScreenAnimator : public Orvel::Behaviour, public IScreenTweener
{
    ORVEL_REFLECT(ScreenAnimator)

public:
    static constexpr const char* LOG_TAG = "[ScreenAnimator] ";
    static constexpr const char* SHOW_PARAMETER = "SHOW";

    bool _pIsAutoTweenIn() const override { return _isAutoTweenIn; }
    bool _pIsAutoTweenOut() const override { return _isAutoTweenOut; }
    float _pAutoTweenInDuration() const override { return -1.0f; }
    float _pAutoTweenOutDuration() const override { return -1.0f; }
    bool _pIsAutoTweenOutBlocking() const override { return _isAutoTweenOutBlocking; }
    bool _pIsTweeningIn() const override { return false; }
    bool _pIsTweeningOut() const override { return false; }
    void BeginAutoTweenIn() override;
    void BeginAutoTweenOut() override;
    void ForceEndTween() override {}

    /// End signals, called by the screen's animations.
    void ANIM_EVENT_EndTweenIn();
    void ANIM_EVENT_EndTweenOut();

    // Hooks, called by the engine only.
    void OnCreated() override;

private:
    void Find();

    // Scene editor.
    bool _isAutoTweenIn = true;
    bool _isAutoTweenOut = true;
    bool _isAutoTweenOutBlocking = true;

    Orvel::Ref<ScreenBase> _screen;
    Orvel::Ref<Orvel::UIAnimator> _animator;
    bool _found = false;
};

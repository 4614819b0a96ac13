/*
 * Turns a screen's show and exit requests into one animator bool and passes the animations' end
 * signals back to the screen. Neither tween reports a length, so the screen relies on these
 * signals unless another tweener is timed. Each entry point looks up both components first, so it
 * also works before OnCreated has run.
 */
#include "ui/screens/ScreenAnimator.h"

#include "engine/core/Log.h"
#include "engine/ui/UIAnimator.h"
#include "ui/screens/ScreenBase.h"

ORVEL_REGISTER_TYPE(ScreenAnimator, Orvel::Behaviour)
{
    type.Field("_isAutoTweenIn", &ScreenAnimator::_isAutoTweenIn)
        .Field("_isAutoTweenOut", &ScreenAnimator::_isAutoTweenOut)
        .Field("_isAutoTweenOutBlocking", &ScreenAnimator::_isAutoTweenOutBlocking)
        .Method("ANIM_EVENT_EndTweenIn", &ScreenAnimator::ANIM_EVENT_EndTweenIn)
        .Method("ANIM_EVENT_EndTweenOut", &ScreenAnimator::ANIM_EVENT_EndTweenOut);
}

void ScreenAnimator::OnCreated()
{
    Find();
}

void ScreenAnimator::Find()
{
    if (_found)
        return;
    // Set before the lookups, so they run once and a missing animator is logged once; one added
    // later is not picked up.
    _found = true;
    _screen = gameObject().GetComponent<ScreenBase>();
    _animator = gameObject().GetComponent<Orvel::UIAnimator>();
    if (!_animator)
        Orvel::LogWarning(std::string(LOG_TAG) + "'" + gameObject().Name() + "' has no UI animator");
}

void ScreenAnimator::BeginAutoTweenIn()
{
    Find();
    if (Orvel::UIAnimator* animator = _animator.Get())
        animator->SetBool(SHOW_PARAMETER, true);
}

void ScreenAnimator::BeginAutoTweenOut()
{
    Find();
    if (Orvel::UIAnimator* animator = _animator.Get())
        animator->SetBool(SHOW_PARAMETER, false);
}

void ScreenAnimator::ANIM_EVENT_EndTweenIn()
{
    Find();
    if (ScreenBase* screen = _screen.Get())
        screen->EndTweenIn();
}

void ScreenAnimator::ANIM_EVENT_EndTweenOut()
{
    Find();
    if (ScreenBase* screen = _screen.Get())
        screen->EndTweenOut();
}

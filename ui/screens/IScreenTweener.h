#pragma once
// A component, anywhere under a screen's object, that tweens the screen in when it shows and out when
// it exits. A negative duration means the tween has no fixed length: the tweener then ends it itself
// through the screen's EndTweenIn or EndTweenOut.

class IScreenTweener
{
public:
    virtual ~IScreenTweener() = default;

    /// Runs when the screen shows.
    virtual bool _pIsAutoTweenIn() const = 0;
    /// Runs when the screen exits.
    virtual bool _pIsAutoTweenOut() const = 0;
    /// Seconds of the in-tween; negative when the tweener ends it itself.
    virtual float _pAutoTweenInDuration() const = 0;
    /// Seconds of the out-tween; negative when the tweener ends it itself.
    virtual float _pAutoTweenOutDuration() const = 0;
    /// The next screen of the flow waits for this out-tween.
    virtual bool _pIsAutoTweenOutBlocking() const = 0;
    virtual bool _pIsTweeningIn() const = 0;
    virtual bool _pIsTweeningOut() const = 0;
    virtual void BeginAutoTweenIn() = 0;
    virtual void BeginAutoTweenOut() = 0;
    /// Jumps to the end of the running tween.
    virtual void ForceEndTween() = 0;
};

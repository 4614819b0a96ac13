/*
 * Holds plain data for three kinds of tween that follow one pattern: a switch per direction, start
 * and end values, easing, delay and duration. The public fields are the settings, while the
 * private floats carry run-time state behind accessors that neither check nor convert. Nothing
 * here enforces that values fit together, so code filling a set must keep them consistent.
 */
#pragma once
// Settings of how one widget tweens when its screen transitions: position, colour and scale, each on and
// off the screen, with start and end values, easing, delay and duration, plus the run-time start times
// and extra delays of a running tween.

#include "core/math/Easing.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

#include <string>

#include <glm/glm.hpp>

// The implicit copy takes the run-time start times and extra delays along with the settings.
struct ScreenObjectTransitionWidgetProperties
{
    using EaseType = KorvaEngine::Easing::EaseType;

    std::string setName = "Default";
    // These switches default to true while the adjusts switches below default to false, so a
    // default set names no property to tween.
    bool autoTweenInOnScreenTransition = true;
    bool autoTweenOutOnScreenTransition = true;
    bool autoTweenOutIsBlocking = true;
    bool setFullAlphaBeforeTweenIn = true;
    bool setZeroAlphaAfterTweenOut = true;

    bool adjustsPositionIn = false;
    bool adjustsPositionOut = false;
    // Start and end are both zero by default, so a position tween needs at least one of them set
    // to move anything.
    glm::vec3 onScreenLocalPosStart{0.0f};
    glm::vec3 onScreenLocalPosEnd{0.0f};
    glm::vec3 offScreenLocalPosStart{0.0f};
    glm::vec3 offScreenLocalPosEnd{0.0f};
    // Object references matching the four vectors above one for one, empty until assigned.
    Orvel::Ref<Orvel::GameObject> onScreenLocalTransformStart;
    Orvel::Ref<Orvel::GameObject> onScreenLocalTransformEnd;
    Orvel::Ref<Orvel::GameObject> offScreenLocalTransformStart;
    Orvel::Ref<Orvel::GameObject> offScreenLocalTransformEnd;
    EaseType onPositionEasing = EaseType::Linear;
    EaseType offPositionEasing = EaseType::Linear;
    // Delay and duration are separate for each direction and each kind, so position, colour and
    // scale can be timed independently.
    float positionInDelay = 0.0f;
    float positionOutDelay = 0.0f;
    float positionInDuration = 0.5f;
    float positionOutDuration = 0.5f;

    bool adjustsColorIn = false;
    bool adjustsColorOut = false;
    // The defaults describe a pure fade: white throughout, with alpha going from 0 to 1 on the way
    // in and from 1 to 0 on the way out.
    glm::vec4 onColorStart{1.0f, 1.0f, 1.0f, 0.0f};
    glm::vec4 onColorEnd{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 offColorStart{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 offColorEnd{1.0f, 1.0f, 1.0f, 0.0f};
    EaseType onColorEasing = EaseType::Linear;
    EaseType offColorEasing = EaseType::Linear;
    float colorInDelay = 0.0f;
    float colorOutDelay = 0.0f;
    float colorInDuration = 0.5f;
    float colorOutDuration = 0.5f;

    bool adjustsScaleIn = false;
    bool adjustsScaleOut = false;
    // Zero, not one, is the default here, so a set that turns on a scale switch must supply its
    // own values, or both ends of the tween are zero size.
    glm::vec3 onScreenLocalScaleStart{0.0f};
    glm::vec3 onScreenLocalScaleEnd{0.0f};
    glm::vec3 offScreenLocalScaleStart{0.0f};
    glm::vec3 offScreenLocalScaleEnd{0.0f};
    EaseType onScaleEasing = EaseType::Linear;
    EaseType offScaleEasing = EaseType::Linear;
    float scaleInDelay = 0.0f;
    float scaleOutDelay = 0.0f;
    float scaleInDuration = 0.5f;
    float scaleOutDuration = 0.5f;

    // Run-time members.
    float _pTweenPosStartTime() const { return _tweenPosStartTime; }
    // Getter and setter share one name and differ only by the argument.
    void _pTweenPosStartTime(float v) { _tweenPosStartTime = v; }
    float _pTweenColStartTime() const { return _tweenColStartTime; }
    void _pTweenColStartTime(float v) { _tweenColStartTime = v; }
    float _pTweenScaleStartTime() const { return _tweenScaleStartTime; }
    void _pTweenScaleStartTime(float v) { _tweenScaleStartTime = v; }
    float _pAdditionalDelayPosIn() const { return _additionalDelayPosIn; }
    void _pAdditionalDelayPosIn(float v) { _additionalDelayPosIn = v; }
    float _pAdditionalDelayPosOut() const { return _additionalDelayPosOut; }
    void _pAdditionalDelayPosOut(float v) { _additionalDelayPosOut = v; }
    float _pAdditionalDelayColorIn() const { return _additionalDelayColorIn; }
    void _pAdditionalDelayColorIn(float v) { _additionalDelayColorIn = v; }
    float _pAdditionalDelayColorOut() const { return _additionalDelayColorOut; }
    void _pAdditionalDelayColorOut(float v) { _additionalDelayColorOut = v; }
    float _pAdditionalDelayScaleIn() const { return _additionalDelayScaleIn; }
    void _pAdditionalDelayScaleIn(float v) { _additionalDelayScaleIn = v; }
    float _pAdditionalDelayScaleOut() const { return _additionalDelayScaleOut; }
    void _pAdditionalDelayScaleOut(float v) { _additionalDelayScaleOut = v; }

private:
    // One start time per kind serves both directions, so starting one direction overwrites the
    // time of the other.
    float _tweenPosStartTime = 0.0f;
    float _tweenColStartTime = 0.0f;
    float _tweenScaleStartTime = 0.0f;
    // Kept apart from the configured delays, so run-time additions do not alter the settings.
    // Unlike the start times, these are stored per direction.
    float _additionalDelayPosIn = 0.0f;
    float _additionalDelayPosOut = 0.0f;
    float _additionalDelayColorIn = 0.0f;
    float _additionalDelayColorOut = 0.0f;
    float _additionalDelayScaleIn = 0.0f;
    float _additionalDelayScaleOut = 0.0f;
};

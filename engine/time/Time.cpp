/*
 * Holds the engine's clock state in one file-local struct that the static accessors read.
 * BeginFrame advances both clocks once per frame, and SetInPhysicsStep switches which step
 * deltaTime reports. The setters check their input and keep the previous value when they refuse
 * it.
 */
#include "engine/time/Time.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Orvel
{
namespace
{
// The initial values are also the state that Reset restores. The running totals are doubles so
// that small frame steps are not lost as the totals grow.
struct Clock
{
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    float fixedDelta = 0.02f;
    float maximumDelta = 0.1f;
    float scale = 1.0f;
    float stepFraction = 0.0f;
    // Matches the two defaults above: 0.1 s holds five steps of 0.02 s at scale 1.
    int maximumSteps = 5;
    double scaled = 0.0;
    double unscaled = 0.0;
    int frames = 0;
    bool inPhysics = false;
};
Clock g_clock;
} // namespace

float Time::deltaTime()
{
    return g_clock.inPhysics ? g_clock.fixedDelta : g_clock.delta;
}
float Time::unscaledDeltaTime()
{
    return g_clock.unscaledDelta;
}
float Time::fixedDeltaTime()
{
    return g_clock.fixedDelta;
}
float Time::maximumDeltaTime()
{
    return g_clock.maximumDelta;
}
float Time::timeScale()
{
    return g_clock.scale;
}
double Time::time()
{
    return g_clock.scaled;
}
double Time::unscaledTime()
{
    return g_clock.unscaled;
}
int Time::frameCount()
{
    return g_clock.frames;
}
bool Time::inPhysicsStep()
{
    return g_clock.inPhysics;
}
int Time::maximumPhysicsSteps()
{
    return g_clock.maximumSteps;
}
float Time::physicsStepFraction()
{
    return g_clock.stepFraction;
}

void Time::SetFixedDeltaTime(float seconds)
{
    // The negated comparison also catches NaN, for which every ordering comparison is false;
    // infinity needs the second test.
    if (!(seconds > 0.0f) || !std::isfinite(seconds))
    {
        LogWarning("Time: fixed step must be a positive number, got " + std::to_string(seconds));
        return;
    }
    g_clock.fixedDelta = seconds;
}

void Time::SetMaximumDeltaTime(float seconds)
{
    if (!(seconds > 0.0f) || !std::isfinite(seconds))
    {
        LogWarning("Time: maximum frame step must be a positive number, got " + std::to_string(seconds));
        return;
    }
    g_clock.maximumDelta = seconds;
}

bool Time::SetMaximumPhysicsSteps(int steps)
{
    if (steps < 1)
    {
        LogWarning("Time: a frame must be allowed at least one physics step, got " + std::to_string(steps));
        return false;
    }
    g_clock.maximumSteps = steps;
    return true;
}

void Time::SetTimeScale(float scale)
{
    // Zero is accepted here, unlike in the step setters, because it is how scaled time is frozen.
    if (!(scale >= 0.0f) || !std::isfinite(scale))
    {
        LogWarning("Time: time scale must be zero or more, got " + std::to_string(scale));
        return;
    }
    g_clock.scale = scale;
}

void Time::Reset()
{
    // Settings go back to their defaults along with the clocks, including the time scale and the
    // physics flag.
    g_clock = Clock{};
}

void Time::BeginFrame(float unscaledSeconds)
{
    ++g_clock.frames;
    g_clock.unscaledDelta = unscaledSeconds;
    // The scale in force now applies to the whole frame: 0.02 s at scale 0.5 adds 0.01 to the
    // scaled clock and 0.02 to the unscaled one.
    g_clock.delta = unscaledSeconds * g_clock.scale;
    g_clock.unscaled += unscaledSeconds;
    g_clock.scaled += g_clock.delta;
}

void Time::SetInPhysicsStep(bool inStep)
{
    g_clock.inPhysics = inStep;
}

void Time::SetPhysicsStepFraction(float fraction)
{
    // Tested first because clamp would let NaN through; 1.5 becomes 1 and NaN becomes 0.
    g_clock.stepFraction = std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 0.0f;
}

} // namespace Orvel

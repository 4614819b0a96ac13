#pragma once
// The engine's clocks: the frame and physics steps, the time scale, the scaled and unscaled clocks and the
// frame count. Read anywhere on the main thread; advanced only by the engine's main loop.

namespace Orvel
{

class Time
{
public:
    /// Scaled seconds of the current step: the frame's, or the fixed step's inside a physics step.
    static float deltaTime();
    /// Unscaled seconds of the current frame.
    static float unscaledDeltaTime();
    /// Seconds of one physics step (scaled clock).
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    /// Longest frame step the engine accepts; longer frames are cut to it (bounds physics catch-up).
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static float timeScale();
    /// Sets the time scale (0 freezes scaled time and physics); negative or non-finite values are refused.
    static void SetTimeScale(float scale);
    /// Scaled seconds since start.
    static double time();
    /// Unscaled seconds since start.
    static double unscaledTime();
    /// Frames begun since start (the first frame is 1).
    static int frameCount();
    static bool inPhysicsStep();

    /// Engine only: back to the start state.
    static void Reset();
    /// Engine only: begins a frame of the given unscaled length (already cut to the maximum).
    static void BeginFrame(float unscaledSeconds);
    /// Engine only: enters or leaves a physics step.
    static void SetInPhysicsStep(bool inStep);
};

} // namespace Orvel

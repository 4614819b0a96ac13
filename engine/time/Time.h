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
    /// Most physics steps one frame runs; the scaled time beyond them is dropped (the game slows down
    /// rather than falling further behind).
    static int maximumPhysicsSteps();
    /// False (warning, unchanged) below 1.
    static bool SetMaximumPhysicsSteps(int steps);
    /// How far the scaled clock is between the last physics step and the next one, from 0 to 1 (the
    /// weight of the last step's pose when bodies are drawn between steps).
    static float physicsStepFraction();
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
    /// Engine only: the time carried to the next physics step, as a fraction of the fixed step.
    static void SetPhysicsStepFraction(float fraction);
};

} // namespace Orvel

#pragma once
// A running engine with an empty scene and a fixed frame, for tests that step the world.

#include "engine/runtime/Engine.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

namespace KfTest
{
class EngineFixture : public ::testing::Test
{
protected:
    explicit EngineFixture(Orvel::EngineSettings settings = {}) : _engine(settings) {}

    Orvel::Scene& scene() { return _engine.scene(); }
    Orvel::Engine& engine() { return _engine; }
    /// Runs frames of dt seconds.
    void Step(int frames = 1, float dt = 1.0f / 60.0f)
    {
        for (int i = 0; i < frames; ++i)
            _engine.Step(dt);
    }
    /// Runs frames until seconds of real time have passed.
    void RunFor(float seconds, float dt = 1.0f / 60.0f)
    {
        for (float t = 0.0f; t < seconds - 1e-6f; t += dt)
            _engine.Step(dt);
    }

    Orvel::Engine _engine;
};
} // namespace KfTest

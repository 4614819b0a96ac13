// The paths that run every frame or on the mixing thread: no allocation once warm, no lost commands,
// and the SDL device with its fallback.

#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioRenderer.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/HeapCounter.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace
{
using namespace AudioTest;
using KfTest::AllocationScope;
using Orvel::AudioEmitter;
using Orvel::AudioEngine;

TEST(AudioAllocationTest, PlayingMixingAndChangingSettingsAllocateNothingOnceWarm)
{
    AudioEngine engine(Headless());
    Orvel::AudioMixer* mixer = engine.CreateMixer("Main");
    Orvel::AudioMixerGroup* group = mixer->AddGroup("Sfx", nullptr, 0.0f, "SfxVolume");
    // The clip is short compared with the run, so sounds end by themselves during the loop and
    // starting, finishing and stopping all get exercised.
    auto clip = Constant(0.05f);
    std::vector<std::unique_ptr<AudioEmitter>> emitters;
    for (int i = 0; i < 32; ++i)
    {
        emitters.push_back(std::make_unique<AudioEmitter>(engine));
        emitters.back()->SetClip(clip);
        emitters.back()->SetOutputGroup(group);
        emitters.back()->SetSpatialBlend(i % 2 == 0 ? 1.0f : 0.0f);
    }
    std::vector<float> buffer(2 * 512);

    // Counting starts only now, after the engine, mixer, emitters, clip and output buffer have
    // made their allocations. Anything that grows lazily inside the loop fails the test.
    AllocationScope scope;
    for (int frame = 0; frame < 200; ++frame)
    {
        // The emitter is picked by frame modulo 32 and the action by frame modulo 3. These share
        // no factor, so within 96 frames each emitter meets the play, delayed play and
        // settings-only cases.
        AudioEmitter& e = *emitters[static_cast<std::size_t>(frame) % emitters.size()];
        if (frame % 3 == 0)
            e.Play();
        else if (frame % 3 == 1)
            e.PlayDelayed(0.02f);
        e.SetVolume(0.1f * (frame % 10));
        e.SetPitch(0.5f + 0.01f * (frame % 50));
        e.SetPosition({static_cast<float>(frame % 7), 0.0f, 1.0f});
        mixer->SetFloat("SfxVolume", -0.1f * static_cast<float>(frame % 100));
        engine.SetListenerTransform({0.0f, static_cast<float>(frame), 0.0f}, glm::quat(1, 0, 0, 0));
        engine.SetListenerVolume(frame % 2 == 0 ? 1.0f : 0.9f);
        // Stops a different emitter from the one just changed, seven places further on: frame 0
        // plays emitter 0 and stops emitter 7.
        if (frame % 5 == 0)
            emitters[(static_cast<std::size_t>(frame) + 7) % emitters.size()]->Stop();
        // Alternates the two ways of advancing a headless engine, by frame time and by mixing
        // samples, so both stay free of allocations.
        if (frame % 2 == 0)
            engine.Update(1.0f / 60.0f);
        else
            engine.RenderOffline(buffer.data(), 512);
    }
    EXPECT_EQ(scope.Count(), 0u);
}

TEST(AudioAllocationTest, RendererMixesEveryVoiceWithoutAllocating)
{
    Orvel::AudioRenderer renderer(64, 8, 256);
    auto clip = Constant(1.0f);
    for (int v = 0; v < 64; ++v)
    {
        Orvel::AudioCommand start;
        start.type = Orvel::AudioCommand::Type::StartVoice;
        start.index = v;
        start.generation = 1;
        // The command carries a raw pointer, so the local clip handle has to outlive the rendering
        // below.
        start.clip = clip.get();
        // Pitches run from 1.00 to 1.63, so the voices read at different positions. The clip is
        // constant, so the sum stays predictable, and looping keeps all 64 sounding for the 100
        // blocks.
        start.params.pitch = 1.0f + v * 0.01f;
        start.params.loop = true;
        // Nothing drains the queue until the first Render, so it has to hold all 64 start commands
        // at once.
        ASSERT_TRUE(renderer.Commands().TryPush(start));
    }
    std::vector<float> buffer(2 * 256);
    AllocationScope scope;
    for (int block = 0; block < 100; ++block)
        renderer.Render(buffer.data(), 256);
    EXPECT_EQ(scope.Count(), 0u);
    // 64 voices at 0.5 add up to 32 on the left channel, which also shows that the mix is not
    // clamped to 1.
    EXPECT_NEAR(buffer[0], 64 * 0.5f, 1e-3f);
}

TEST(AudioEngineQueue, HeadlessEngineDrainsAFullQueueInsteadOfDroppingCommands)
{
    AudioEngine::Settings settings = Headless();
    // The loop below sends 1000 volume changes with no update in between, so the queue has to be
    // emptied while commands are still being sent.
    settings.commandCapacity = 64;
    AudioEngine engine(settings);
    AudioEmitter emitter(engine);
    emitter.SetClip(Constant(1.0f));
    emitter.Play();
    KfTest::LogCapture log;
    for (int i = 0; i < 1000; ++i)
        emitter.SetVolume(i % 2 == 0 ? 0.3f : 0.7f); // far more commands than the queue holds
    // Differs from both values in the loop, so the right level can only come from the last command
    // arriving, and arriving last.
    emitter.SetVolume(0.2f);
    EXPECT_EQ(engine.RefusedCommands(), 0u);
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 0) << log.Dump();

    std::vector<float> out(2 * 256);
    engine.RenderOffline(out.data(), 256);
    // Only the second block is checked, so any smoothing of the volume change within the first
    // does not matter. The expected level is 0.5 * 0.2 = 0.1.
    engine.RenderOffline(out.data(), 256);
    EXPECT_TRUE(Level(out, 0, 256, 0.1f, 0.1f)) << out[0];
}

/// Sets an environment variable for the life of the scope.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : _name(name)
    {
        // The old value is copied because the pointer from getenv may stop being valid once setenv
        // changes the variable.
        if (const char* old = std::getenv(name))
            _old = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }

private:
    // Kept as a pointer, not copied, so the name must outlive the scope; the tests pass literals.
    const char* _name;
    // Empty when the variable was not set before, in which case the destructor removes it instead
    // of restoring it.
    std::optional<std::string> _old;
};

TEST(AudioDeviceTest, DummyDriverOpensADeviceWhoseThreadFinishesVoices)
{
    // Must come before the engine, which opens its device on construction. Being declared first,
    // it is also restored last, after the engine has gone.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    AudioEngine engine; // tries the device
    ASSERT_FALSE(engine.IsHeadless()) << engine.DeviceName();
    EXPECT_GT(engine.SampleRate(), 0);
    float offline[2] = {};
    {
        KfTest::LogCapture log;
        // While a device is open, offline rendering is refused with one error.
        EXPECT_FALSE(engine.RenderOffline(offline, 1));
        EXPECT_EQ(log.Count(Orvel::LogType::Error), 1);
    }

    AudioEmitter emitter(engine);
    emitter.SetClip(Constant(0.05f, 0.5f, engine.SampleRate()));
    ASSERT_TRUE(emitter.Play());
    // Not a timing check: the device thread only has to get there eventually.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (emitter.IsPlaying() && std::chrono::steady_clock::now() < giveUp)
    {
        // Zero frame time moves no voice forward, so the sound can end only through the device
        // thread's mixing.
        engine.Update(0.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(emitter.IsPlaying());
    // The loop can leave without an update after the voice ended, so one more runs before the
    // voices are counted.
    engine.Update(0.0f);
    EXPECT_EQ(engine.VoicesInUse(), 0);
}

TEST(AudioDeviceTest, FailingToOpenADeviceFallsBackToHeadlessWithOneWarning)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    // Listens before the engine is built, because the fallback warning is logged during
    // construction.
    KfTest::LogCapture log;
    AudioEngine engine;
    EXPECT_TRUE(engine.IsHeadless());
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1) << log.Dump();
    EXPECT_TRUE(log.Contains("mixing headless")) << log.Dump();

    AudioEmitter emitter(engine);
    emitter.SetClip(Constant(0.1f));
    emitter.Play();
    // Shows the fallback engine really plays by frame time: 0.11 s passes the end of the 0.1 s
    // clip with no device involved.
    engine.Update(0.11f);
    EXPECT_FALSE(emitter.IsPlaying());
}
} // namespace

// The audio engine's real-time paths: mixing voices, the main-to-mixer command queue, and a main-thread
// frame of setting changes. Each also counts heap allocations (a replaced operator new), which must be 0.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioRenderer.h"
#include "engine/audio/SpscQueue.h"

#include "tests/support/HeapCounter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <thread>
#include <vector>

namespace
{
constexpr int RATE = 48000;
constexpr int BLOCK = 512;

Orvel::AudioClipPtr Noise(float seconds, int channels)
{
    // The length counts values across the channels: one second of stereo is 96000 floats.
    std::vector<float> samples(static_cast<std::size_t>(seconds * RATE) * channels);
    // The values are fixed by the index, so each run mixes the same data. The remainder is 0 to
    // 2000, which maps to -1 to 1: index 0 gives -1, and index 1 leaves 1207, giving 0.207.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>((i * 2654435761u) % 2001) / 1000.0f - 1.0f;
    return Orvel::AudioClip::FromSamples("noise", std::move(samples), channels, RATE);
}

void Allocations(benchmark::State& state, std::uint64_t before)
{
    // This is the total for the run, not a figure per iteration, so a single allocation shows. The
    // right side is evaluated before the counter entry is created, so that entry's own allocation
    // is not included.
    state.counters["allocs"] = static_cast<double>(KfTest::HeapAllocations() - before);
}

// One 512-frame block (10.7 ms at 48 kHz) with N looping voices at assorted pitches.
void BM_MixBlock(benchmark::State& state)
{
    const int voices = static_cast<int>(state.range(0));
    Orvel::AudioRenderer renderer(voices, 4, 1024);
    // The start commands carry raw pointers to these clips, so both handles stay in scope until
    // the last Render.
    auto mono = Noise(1.0f, 1);
    auto stereo = Noise(1.0f, 2);
    for (int v = 0; v < voices; ++v)
    {
        Orvel::AudioCommand start;
        start.type = Orvel::AudioCommand::Type::StartVoice;
        start.index = v;
        start.generation = 1;
        // Even voices play the mono clip and odd ones the stereo clip, so both kinds are mixed.
        // Pitch rises from 0.75 to 2.02 at voice 127, and pan cycles through -0.8, -0.4, 0, 0.4
        // and 0.8.
        start.clip = (v % 2 == 0 ? mono : stereo).get();
        start.params.pitch = 0.75f + 0.01f * v;
        start.params.pan = (v % 5) * 0.4f - 0.8f;
        start.params.loop = true;
        renderer.Commands().TryPush(start);
    }
    std::vector<float> out(2 * BLOCK);
    // One block is rendered before counting starts, so that taking up the queued starts is not
    // measured.
    renderer.Render(out.data(), BLOCK);
    const std::int64_t before = KfTest::HeapAllocations();
    for (auto _ : state)
    {
        renderer.Render(out.data(), BLOCK);
        benchmark::DoNotOptimize(out.data());
    }
    Allocations(state, before);
    // An item is one frame of one voice: 32 voices make 16384 items per block.
    state.SetItemsProcessed(state.iterations() * voices * BLOCK);
    // Seconds of sound mixed per second of processor time.
    state.counters["realtime_x"] = benchmark::Counter(static_cast<double>(state.iterations()) * BLOCK / RATE,
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixBlock)->Arg(8)->Arg(32)->Arg(128);

// Commands through the queue with the consumer on another thread, as the device thread would be.
void BM_CommandQueue(benchmark::State& state)
{
    Orvel::SpscQueue<Orvel::AudioCommand> queue(4096);
    // Relaxed order is enough because the flag guards no other data; the join does the final
    // synchronising.
    std::atomic<bool> running{true};
    std::thread consumer(
        [&]
        {
            Orvel::AudioCommand command;
            // The inner loop empties the queue before the flag is read again. The thread spins
            // rather than sleeps, so no wake-up delay enters the timing.
            while (running.load(std::memory_order_relaxed))
                while (queue.TryPop(command))
                    benchmark::DoNotOptimize(command);
        });
    Orvel::AudioCommand command;
    command.type = Orvel::AudioCommand::Type::SetVoiceParams;
    std::int64_t refused = 0;
    const std::int64_t before = KfTest::HeapAllocations();
    for (auto _ : state)
    {
        // A full queue refuses the command and the loop moves on without a retry. Refused attempts
        // still count as items, so read the rate together with the refused counter.
        if (!queue.TryPush(command))
            ++refused;
        ++command.generation;
    }
    Allocations(state, before);
    // The flag must be cleared before the join, or the consumer would never leave its loop.
    running = false;
    consumer.join();
    state.counters["refused"] = static_cast<double>(refused);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CommandQueue);

// A main-thread frame: 48 sources (half positioned) change volume, pitch and position, a mixer parameter
// moves, the listener moves, and the headless engine advances 1/60 s.
void BM_EngineFrame(benchmark::State& state)
{
    Orvel::AudioEngine::Settings settings;
    settings.openDevice = false;
    Orvel::AudioEngine engine(settings);
    Orvel::AudioMixer* mixer = engine.CreateMixer("Main");
    mixer->AddGroup("Sfx", nullptr, 0.0f, "SfxVolume");
    auto clip = Noise(0.25f, 1);
    // Declared after the engine, so the emitters are destroyed before the engine they were built
    // on.
    std::vector<std::unique_ptr<Orvel::AudioEmitter>> emitters;
    for (int i = 0; i < 48; ++i)
    {
        emitters.push_back(std::make_unique<Orvel::AudioEmitter>(engine));
        emitters.back()->SetClip(clip);
        emitters.back()->SetOutputGroup(mixer->FindGroup("Sfx"));
        emitters.back()->SetSpatialBlend(i % 2 == 0 ? 1.0f : 0.0f);
    }
    int frame = 0;
    const std::int64_t before = KfTest::HeapAllocations();
    for (auto _ : state)
    {
        ++frame;
        for (std::size_t i = 0; i < emitters.size(); ++i)
        {
            Orvel::AudioEmitter& e = *emitters[i];
            // The clip lasts 0.25 s, about 15 to 17 frames at these pitches, and is not set to
            // loop. Restarts are therefore part of the measured work, as is the first start.
            if (!e.IsPlaying())
                e.Play();
            // Adding the index puts neighbouring sources one step apart, between 0.5 and 0.99, and
            // gives each a new volume every frame.
            e.SetVolume(0.5f + 0.01f * static_cast<float>((frame + i) % 50));
            e.SetPitch(0.9f + 0.001f * static_cast<float>(frame % 100));
            e.SetPosition({static_cast<float>(i), 0.0f, static_cast<float>(frame % 30)});
        }
        mixer->SetFloat("SfxVolume", -0.1f * static_cast<float>(frame % 200));
        engine.SetListenerTransform({0.0f, 0.0f, static_cast<float>(frame % 10)}, glm::quat(1, 0, 0, 0));
        engine.Update(1.0f / 60.0f);
    }
    Allocations(state, before);
}
BENCHMARK(BM_EngineFrame);
} // namespace

BENCHMARK_MAIN();

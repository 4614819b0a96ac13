// The scene side of audio: sources and listeners on game objects, driven by the engine's frame.

#include "engine/assets/AssetPaths.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerFile.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/time/Time.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
using namespace AudioTest;
using Orvel::AudioListener;
using Orvel::AudioSource;
using Orvel::AudioSystem;

// Runs audio sources and listeners as components in a real engine without a sound device. Step and
// RunFor advance the engine's frames, which carries object positions to the audio side and lets
// voices finish; Mix then renders a buffer offline so that levels can be measured. The order
// matters: a moved object is heard in its new place after a step. Time scale, listener volume,
// pause and the assets root are static and shared between tests, so tests that change them put
// them back.
constexpr float DT = 1.0f / 60.0f;

/// An engine with a headless audio system, so tests can step it and mix offline.
class AudioScene : public KfTest::EngineFixture
{
protected:
    // The engine takes ownership of the system; the pointer kept here only borrows it and is valid
    // as long as the fixture's engine.
    AudioScene() { system = engine().AddSystem(std::make_unique<AudioSystem>(Headless())); }

    // The clip holds a constant level, 0.5 by default, so that an expected output is just 0.5
    // times the gains. The source isn't started; tests call Play when they are ready.
    AudioSource* MakeSource(const char* name, float seconds, const glm::vec3& position = glm::vec3(0.0f))
    {
        Orvel::GameObject* object = scene().CreateObject(name);
        object->transform().SetPosition(position);
        auto* source = object->AddComponent<AudioSource>();
        source->SetClip(Constant(seconds));
        return source;
    }

    // Output is interleaved stereo, hence two floats per frame. Each call continues from where the
    // last one ended.
    std::vector<float> Mix(int frames = 256)
    {
        std::vector<float> out(2 * static_cast<std::size_t>(frames));
        EXPECT_TRUE(system->Audio().RenderOffline(out.data(), frames));
        return out;
    }

    AudioSystem* system = nullptr;
};

// At 60 steps a second, 29 steps are 0.483 s and 31 are 0.517 s, either side of the 0.5 s clip.
// The same steps must end it at scale 0, where scaled time stands still, and at scale 4, where it
// would run out after about 8 steps.
TEST_F(AudioScene, SourceFinishesOnTheUnscaledClockWhateverTheTimeScale)
{
    for (float scale : {1.0f, 0.0f, 4.0f})
    {
        Orvel::Time::SetTimeScale(scale);
        AudioSource* source = MakeSource("Voice", 0.5f);
        ASSERT_TRUE(source->Play());
        Step(29, DT); // 0.483 s
        EXPECT_TRUE(source->IsPlaying()) << "scale " << scale;
        Step(2, DT);
        EXPECT_FALSE(source->IsPlaying()) << "scale " << scale;
        // Removes the source at once, so that the next scale starts with a scene free of it.
        scene().DestroyImmediate(&source->gameObject());
    }
    Orvel::Time::SetTimeScale(1.0f);
}

// Covers both ways of switching a source off: through its object and through the component itself.
// A looping clip is used so that it can't end by itself and be mistaken for a stop.
TEST_F(AudioScene, DeactivatingTheObjectStopsAndEnablingPlaysWhenAsked)
{
    AudioSource* source = MakeSource("Voice", 2.0f);
    source->SetLoop(true);
    source->Play();
    Step(1, DT);
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    {
        KfTest::LogCapture log;
        // Playing on an inactive object is refused with a warning, not an error.
        EXPECT_FALSE(source->Play());
        EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1) << log.Dump();
    }
    source->gameObject().SetActive(true); // playOnEnable is on by default
    EXPECT_TRUE(source->IsPlaying());
    source->playOnEnable = false;
    // With playOnEnable off, disabling stops the source and enabling it again leaves it stopped.
    source->SetEnabled(false);
    source->SetEnabled(true);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioScene, DestroyingAPlayingSourceFreesItsVoice)
{
    AudioSource* source = MakeSource("Voice", 2.0f);
    source->Play();
    EXPECT_EQ(system->Audio().VoicesInUse(), 1);
    scene().Destroy(&source->gameObject());
    // Destroy is followed by whole frames before the voice is counted, since the voice only has to
    // be back once the engine has stepped. A leaked voice would stay in use with no source left to
    // stop it.
    Step(2, DT);
    EXPECT_EQ(system->Audio().VoicesInUse(), 0);
}

TEST_F(AudioScene, SpatialSourceIsHeardFromTheListenersPlace)
{
    Orvel::GameObject* ears = scene().CreateObject("Ears");
    ears->AddComponent<AudioListener>();
    AudioSource* source = MakeSource("Voice", 5.0f, {10.0f, 0.0f, 0.0f});
    source->SetSpatialBlend(1.0f);
    source->Play();
    Step(1, DT);
    // This buffer is thrown away: gains glide to new values across a block, so the level is
    // measured in the next one. The same is done after each change below.
    Mix();
    EXPECT_TRUE(Level(Mix(), 0, 256, 0.0f, 0.05f)); // 10 units to the right: 1/10 of 0.5

    // The source follows its object; the listener follows its own.
    source->transform().SetPosition({0.0f, 0.0f, 5.0f});
    ears->transform().SetPosition({0.0f, 0.0f, 3.0f});
    Step(1, DT);
    Mix();
    EXPECT_TRUE(Level(Mix(), 0, 256, 0.25f, 0.25f)); // 2 units ahead: half level, centred

    // A second listener takes over while enabled, and hands back when disabled.
    Orvel::GameObject* other = scene().CreateObject("OtherEars");
    other->transform().SetPosition({0.0f, 0.0f, 4.0f});
    auto* second = other->AddComponent<AudioListener>();
    // The second listener is 1 unit from the source, which gives the full 0.5, against 0.25 from
    // the first listener 2 units away.
    Step(1, DT);
    Mix();
    EXPECT_TRUE(Level(Mix(), 0, 256, 0.5f, 0.5f));
    second->SetEnabled(false);
    Step(1, DT);
    Mix();
    EXPECT_TRUE(Level(Mix(), 0, 256, 0.25f, 0.25f));
}

TEST_F(AudioScene, ListenerVolumeAndPauseAreGlobal)
{
    AudioSource* source = MakeSource("Voice", 0.5f);
    source->Play();
    // Set before anything has been mixed, so there is no earlier level to glide from and the very
    // first buffer must be exactly zero.
    AudioListener::SetVolume(0.0f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.0f);
    EXPECT_TRUE(Level(Mix(), 0, 256, 0.0f, 0.0f, 0.0f));
    AudioListener::SetVolume(1.0f);

    AudioListener::SetPause(true);
    // Runs for twice the clip's length while paused; the source must still count as playing,
    // because paused time doesn't use up the clip. After the pause, 0.6 s is enough to finish the
    // 0.5 s.
    RunFor(1.0f, DT);
    EXPECT_TRUE(source->IsPlaying());
    AudioListener::SetPause(false);
    RunFor(0.6f, DT);
    EXPECT_FALSE(source->IsPlaying());
}

// Uses a bare engine and not the fixture, which would already have added a system.
TEST(AudioSystemTest, FirstSourceAddsAnAudioSystemToAnEngineWithoutOne)
{
    Orvel::Engine engine;
    EXPECT_EQ(AudioSystem::Current(), nullptr);
    auto* source = engine.scene().CreateObject("Voice")->AddComponent<AudioSource>();
    ASSERT_NE(AudioSystem::Current(), nullptr);
    EXPECT_EQ(engine.GetSystem<AudioSystem>(), AudioSystem::Current());
    // The clip is made at the rate this system really runs at, since it was created without the
    // fixture's headless settings.
    source->SetClip(Constant(0.1f, 0.5f, AudioSystem::Current()->Audio().SampleRate()));
    EXPECT_TRUE(source->Play());
}

/// Scene files in a temporary assets folder holding a WAV and a mixer description.
class AudioSceneFile : public AudioScene
{
protected:
    AudioSceneFile()
    {
        _previousRoot = Orvel::AssetPaths::Root();
        // The test's name is part of the folder name, so tests of this fixture running side by
        // side in separate processes don't overwrite each other's files.
        _dir = std::filesystem::temp_directory_path() /
               ("orvel_audio_scene_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(_dir / "sounds");
        std::filesystem::create_directories(_dir / "mixers");
        // Asset names in scenes and mixers are resolved against this root. The destructor restores
        // the old one before deleting the folder.
        Orvel::AssetPaths::SetRoot(_dir.string());
        const auto wav = MakeWav(std::vector<float>(24000, 0.5f), 1, 48000, 16);
        std::ofstream(_dir / "sounds/pickup.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
        // Has the RIFF and WAVE marks in their right places, followed by just 4 bytes, too few for
        // a chunk header. It therefore gets past a signature check and fails later.
        std::ofstream(_dir / "sounds/broken.wav") << "RIFF....WAVEjunk";
        // Sfx comes before Pickup because a parent must be listed ahead of its children.
        Write("mixers/main.json", R"({"name":"Main","exposed":{"MasterVolume":"Master"},
            "groups":[{"name":"Sfx","volume":-6,"exposed":"SfxVolume"},{"name":"Pickup","parent":"Sfx"}]})");
    }
    ~AudioSceneFile() override
    {
        Orvel::AssetPaths::SetRoot(_previousRoot);
        std::filesystem::remove_all(_dir);
    }
    // The name is relative to the temporary folder, and its subfolder must already exist. The
    // stream is a temporary, so the file is closed when the statement ends.
    void Write(const std::string& name, const std::string& text) { std::ofstream(_dir / name) << text; }

    std::filesystem::path _dir;
    std::string _previousRoot;
};

// The output names a group by the description's file path plus the group's name, which loads the
// mixer. Afterwards the same group is found as "Main/Pickup", with the mixer's own name in front
// and the parent Sfx left out.
TEST_F(AudioSceneFile, SceneDeclaresSourcesWithClipsGroupsAndSettings)
{
    Write("level.json",
          R"({"objects":[{"name":"Coin","components":[{"type":"AudioSource","clip":"sounds/pickup.wav",
        "output":"mixers/main.json/Pickup","volume":0.5,"pitch":2,"loop":true,"playOnEnable":false,
        "spatialBlend":1,"rolloff":"Linear","minDistance":2,"maxDistance":30}]},
        {"name":"Ears","components":[{"type":"AudioListener"}]}]})");
    ASSERT_TRUE(scene().LoadFile("level.json"));
    auto* source = scene().Find("Coin")->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->Clip());
    EXPECT_EQ(source->Clip()->Name(), "pickup");
    EXPECT_NEAR(source->Clip()->Length(), 0.5, 1e-9);
    ASSERT_NE(source->OutputGroup(), nullptr);
    EXPECT_EQ(source->OutputGroup(), system->Audio().FindGroup("Main/Pickup"));
    EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
    EXPECT_FLOAT_EQ(source->Pitch(), 2.0f);
    EXPECT_TRUE(source->Loop());
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->RolloffMode(), Orvel::AudioRolloffMode::Linear);
    EXPECT_FLOAT_EQ(source->MaxDistance(), 30.0f);

    // The mixer came from its description, with its exposed parameters.
    Orvel::AudioMixer* mixer = system->Audio().FindMixer("Main");
    ASSERT_NE(mixer, nullptr);
    float db = 0.0f;
    ASSERT_TRUE(mixer->GetFloat("SfxVolume", db));
    EXPECT_FLOAT_EQ(db, -6.0f);
    EXPECT_TRUE(mixer->HasParameter("MasterVolume"));

    // A second scene naming the same clip and mixer reuses both.
    Write("second.json", R"({"objects":[{"name":"Coin2","components":[{"type":"AudioSource",
        "clip":"sounds/pickup.wav","output":"Main/Sfx"}]}]})");
    // Additive keeps the first scene's objects, so source still points to a live component for the
    // comparisons below.
    ASSERT_TRUE(scene().LoadFile("second.json", Orvel::LoadMode::Additive));
    auto* second = scene().Find("Coin2")->GetComponent<AudioSource>();
    // Equal handles show that the clip is shared, not decoded a second time.
    EXPECT_EQ(second->Clip(), source->Clip());
    EXPECT_EQ(second->OutputGroup(), mixer->FindGroup("Sfx"));
}

TEST_F(AudioSceneFile, BadAudioValuesFailTheLoadWithOneError)
{
    // Each field is valid JSON and is pasted into an otherwise good AudioSource, so only the value
    // can be at fault: a missing or broken file, a wrong type, an unknown group, mixer or rolloff
    // name.
    const char* cases[] = {
        R"("clip":"sounds/missing.wav")",
        R"("clip":"sounds/broken.wav")",
        R"("clip":12)",
        R"("output":"mixers/main.json/Nope")",
        R"("output":"mixers/none.json/Sfx")",
        R"("output":"Nope")",
        R"("rolloff":"Cubic")",
    };
    for (const char* field : cases)
    {
        Write("bad.json", std::string(R"({"objects":[{"name":"Coin","components":[{"type":"AudioSource",)") +
                              field + "}]}]}");
        KfTest::LogCapture log;
        EXPECT_FALSE(scene().LoadFile("bad.json")) << field;
        EXPECT_EQ(log.Count(Orvel::LogType::Error), 1) << field << ": " << log.Dump();
    }
}

TEST(AudioMixerFileTest, MalformedDescriptionsCreateNothing)
{
    Orvel::AudioEngine engine(Headless());
    // In order: a root that isn't an object, no mixer name, a slash in the name (the separator in
    // group paths), groups that aren't a list, a nameless group, a parent listed after its child,
    // a repeated group, a volume as text, one parameter exposed twice, a parameter on an unknown
    // group, and a parameter name that is a number.
    const char* cases[] = {
        R"([])",
        R"({"groups":[]})",
        R"({"name":"A/B"})",
        R"({"name":"M","groups":{}})",
        R"({"name":"M","groups":[{"volume":0}]})",
        R"({"name":"M","groups":[{"name":"A","parent":"B"},{"name":"B"}]})",
        R"({"name":"M","groups":[{"name":"A"},{"name":"A"}]})",
        R"({"name":"M","groups":[{"name":"A","volume":"loud"}]})",
        R"({"name":"M","groups":[{"name":"A","exposed":"V"},{"name":"B","exposed":["V"]}]})",
        R"({"name":"M","exposed":{"V":"Nowhere"}})",
        R"({"name":"M","groups":[{"name":"A","exposed":[3]}]})",
    };
    for (const char* text : cases)
    {
        std::string err;
        EXPECT_EQ(Orvel::CreateMixerFromJson(engine, nlohmann::json::parse(text), err), nullptr) << text;
        EXPECT_FALSE(err.empty()) << text;
    }
    // Several cases fail only after a valid name or group has been read. Neither a half-built
    // mixer nor any group slot may be left behind, or repeated bad loads would use the slots up.
    EXPECT_EQ(engine.FindMixer("M"), nullptr);
    EXPECT_EQ(engine.GroupSlotsLeft(), Orvel::AudioEngine::Settings{}.groupCount);
}
} // namespace

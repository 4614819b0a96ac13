// Mixer groups, exposed parameters and the listener, checked on buffers mixed offline.

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixerGroup.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/LogCapture.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
using namespace AudioTest;
using Orvel::AudioEmitter;
using Orvel::AudioEngine;
using Orvel::AudioMixer;
using Orvel::AudioMixerGroup;

// Renders short stereo buffers from constant-level clips and compares them with levels worked out
// by hand, so that volumes, groups, pan and distance each show up as a plain factor. Emitters play
// into mixer groups, groups feed their parents up to the master, and the listener's volume scales
// the sum. A gain changed during playback glides to its new value over one block, so tests usually
// discard the buffer after a change and measure the next. Settings made before the first buffer
// apply from its first frame.
constexpr int BLOCK = 512;

/// A mixer "Main" with Music (0.5 constant) and Sfx (0.25 constant) groups, an Sfx/Ui child group,
/// and an emitter playing into each.
class MixerFixture : public ::testing::Test
{
protected:
    MixerFixture()
    {
        mixer = engine.CreateMixer("Main");
        mixer->ExposeVolume(mixer->Master(), "MasterVolume");
        music = mixer->AddGroup("Music", nullptr, 0.0f, "MusicVolume");
        sfx = mixer->AddGroup("Sfx", nullptr, 0.0f, "SfxVolume");
        // -6.0206 dB is a factor of 10^(-6.0206 / 20) = 0.5, which keeps the expected levels
        // simple.
        ui = mixer->AddGroup("Ui", sfx, -6.0206f, "UiVolume");
        musicSource.SetClip(Constant(5.0f, 0.5f));
        musicSource.SetOutputGroup(music);
        sfxSource.SetClip(Constant(5.0f, 0.25f));
        sfxSource.SetOutputGroup(sfx);
    }

    std::vector<float> Mix(int frames = BLOCK)
    {
        // Filled with -99 so that samples the engine fails to write stand out, where zeros could
        // pass for silence.
        std::vector<float> out(2 * static_cast<std::size_t>(frames), -99.0f);
        EXPECT_TRUE(engine.RenderOffline(out.data(), frames));
        return out;
    }

    // Must stay declared ahead of the emitters: they are built with a reference to it, and members
    // are destroyed in reverse order, so the emitters go first.
    AudioEngine engine{Headless()};
    AudioMixer* mixer = nullptr;
    AudioMixerGroup* music = nullptr;
    AudioMixerGroup* sfx = nullptr;
    AudioMixerGroup* ui = nullptr;
    AudioEmitter musicSource{engine};
    AudioEmitter sfxSource{engine};
};

struct LevelCase
{
    const char* name;
    // Decibel values by parameter name, set before playing starts. An empty list leaves the groups
    // at their defaults.
    std::vector<std::pair<const char*, float>> parameters;
    // The same level is expected on both channels, as the clips are unpanned.
    float expected;
};
void PrintTo(const LevelCase& c, std::ostream* os)
{
    *os << c.name;
}

class MixerLevels : public MixerFixture, public ::testing::WithParamInterface<LevelCase>
{
};

// Both clips sound together, so the result is 0.5 times the music gain plus 0.25 times the sfx
// gain, all times the master. With sfx at half that is 0.5 + 0.125 = 0.625; with master and music
// at half it is 0.125 + 0.125 = 0.25.
TEST_P(MixerLevels, ParametersScaleTheirGroupsAndEverythingBelow)
{
    for (const auto& [name, db] : GetParam().parameters)
        ASSERT_TRUE(mixer->SetFloat(name, db)) << name;
    musicSource.Play();
    sfxSource.Play();
    const auto out = Mix();
    EXPECT_TRUE(Level(out, 0, BLOCK, GetParam().expected, GetParam().expected))
        << "first frame " << out[0] << ", " << out[1];
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerLevels,
                         ::testing::Values(LevelCase{"defaults", {}, 0.75f},
                                           LevelCase{"sfx_silenced", {{"SfxVolume", -80.0f}}, 0.5f},
                                           LevelCase{"music_silenced", {{"MusicVolume", -80.0f}}, 0.25f},
                                           LevelCase{
                                               "below_silence_is_silence", {{"MusicVolume", -200.0f}}, 0.25f},
                                           LevelCase{"master_silences_all", {{"MasterVolume", -80.0f}}, 0.0f},
                                           LevelCase{"half_amplitude", {{"SfxVolume", -6.0206f}}, 0.625f},
                                           LevelCase{"gains_multiply_down_the_tree",
                                                     {{"MasterVolume", -6.0206f}, {"MusicVolume", -6.0206f}},
                                                     0.5f * 0.25f + 0.25f * 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Cutting a level at once would click, so the block after the change must slide from 0.25 down to
// nearly 0. The block after that has to be exactly 0, with no tiny remainder.
TEST_F(MixerFixture, SilencingAGroupWhilePlayingReachesZeroAfterOneRampBlock)
{
    sfxSource.Play();
    EXPECT_TRUE(Level(Mix(), 0, BLOCK, 0.25f, 0.25f));
    mixer->SetFloat("SfxVolume", -80.0f);
    const auto ramp = Mix();
    EXPECT_GT(ramp[0], 0.2f);              // starts from the old level...
    // Index 2 * BLOCK - 2 is the left sample of the last frame.
    EXPECT_LT(ramp[2 * BLOCK - 2], 0.01f); // ...and is all but silent at the end of the block
    EXPECT_TRUE(Level(Mix(), 0, BLOCK, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(sfxSource.IsPlaying()); // silenced, not stopped
}

// Ui plays 0.8 at half gain, so 0.4. The tolerance is slightly wider because -6.0206 dB is a
// rounded half.
TEST_F(MixerFixture, ChildGroupFollowsItsParentAndClearRestoresTheDefault)
{
    AudioEmitter uiSource(engine);
    uiSource.SetClip(Constant(5.0f, 0.8f));
    uiSource.SetOutputGroup(ui);
    uiSource.Play();
    EXPECT_TRUE(Level(Mix(), 0, BLOCK, 0.4f, 0.4f, 1e-4f)); // Ui's own -6 dB

    mixer->SetFloat("SfxVolume", -80.0f);
    // Raises the child to full volume while its parent is silent: the gains multiply, so the child
    // can't be heard whatever its own value.
    mixer->SetFloat("UiVolume", 0.0f);
    Mix();
    EXPECT_TRUE(Level(Mix(), 0, BLOCK, 0.0f, 0.0f, 0.0f));

    EXPECT_TRUE(mixer->ClearFloat("SfxVolume"));
    EXPECT_TRUE(mixer->ClearFloat("UiVolume"));
    // Starts at a value unlike the expected one, so a GetFloat that didn't write would be noticed.
    // Clearing brings back the volume given to AddGroup, not 0 dB.
    float db = 1.0f;
    ASSERT_TRUE(mixer->GetFloat("UiVolume", db));
    EXPECT_FLOAT_EQ(db, -6.0206f);
    Mix();
    EXPECT_TRUE(Level(Mix(), 0, BLOCK, 0.4f, 0.4f, 1e-4f));
}

// Out-of-range values are accepted and pulled to the nearest limit, but NaN has no nearest limit:
// it is refused with an error and the earlier value stays.
TEST_F(MixerFixture, ValuesAreClampedAndNaNIsRefused)
{
    float db = 0.0f;
    mixer->SetFloat("MusicVolume", 50.0f);
    mixer->GetFloat("MusicVolume", db);
    EXPECT_FLOAT_EQ(db, AudioMixer::MAX_DB);
    mixer->SetFloat("MusicVolume", -500.0f);
    mixer->GetFloat("MusicVolume", db);
    EXPECT_FLOAT_EQ(db, AudioMixer::MIN_DB);

    KfTest::LogCapture log;
    EXPECT_FALSE(mixer->SetFloat("MusicVolume", std::nanf("")));
    mixer->GetFloat("MusicVolume", db);
    EXPECT_FLOAT_EQ(db, AudioMixer::MIN_DB);
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 1);
}

TEST_F(MixerFixture, UnknownNamesFailWithOneErrorEachAndChangeNothing)
{
    // Kept as functions and not run here, so that each call happens under its own log capture in
    // the loop below. Besides unknown names they try a parameter name already taken, a repeated
    // group, a repeated mixer, and a parent that belongs to another mixer.
    const std::function<bool()> calls[] = {
        [&] { return mixer->SetFloat("Nope", -10.0f); },
        [&]
        {
            float db = 7.0f;
            const bool ok = mixer->GetFloat("Nope", db);
            EXPECT_FLOAT_EQ(db, 7.0f);
            return ok;
        },
        [&] { return mixer->ClearFloat("Nope"); },
        [&] { return mixer->SetFloat("Music", -10.0f); }, // a group's name is not a parameter
        [&] { return mixer->ExposeVolume(*music, "SfxVolume"); },
        [&] { return mixer->AddGroup("Music") != nullptr; },
        [&] { return engine.CreateMixer("Main") != nullptr; },
        [&]
        {
            AudioMixer* other = engine.CreateMixer("Other");
            return other != nullptr && other->AddGroup("Child", music) != nullptr;
        },
    };
    for (std::size_t i = 0; i < std::size(calls); ++i)
    {
        KfTest::LogCapture log;
        EXPECT_FALSE(calls[i]()) << "call " << i;
        EXPECT_EQ(log.Count(Orvel::LogType::Error), 1) << "call " << i << ": " << log.Dump();
    }
    // The untouched default mix, 0.5 + 0.25, shows that none of the refused calls changed a volume
    // on its way to failing.
    musicSource.Play();
    sfxSource.Play();
    EXPECT_TRUE(Level(Mix(), 0, BLOCK, 0.75f, 0.75f));
}

// The path is the mixer's name and the group's name, and a bare name searches the mixers in turn.
// Ui is found without naming its parent. An unknown mixer in a path gives null even when another
// mixer has the group.
TEST_F(MixerFixture, GroupsAreFoundByPathOrBareName)
{
    AudioMixer* other = engine.CreateMixer("Other");
    AudioMixerGroup* otherMusic = other->AddGroup("Music");
    EXPECT_EQ(engine.FindGroup("Main/Music"), music);
    EXPECT_EQ(engine.FindGroup("Other/Music"), otherMusic);
    EXPECT_EQ(engine.FindGroup("Music"), music); // the first mixer that has it
    EXPECT_EQ(engine.FindGroup("Ui"), ui);
    EXPECT_EQ(engine.FindGroup("Main/Nope"), nullptr);
    EXPECT_EQ(engine.FindGroup("Nope/Music"), nullptr);
}

// Frame 480 lies inside the first 512-frame block, so the start must be exact to the frame and not
// rounded to a block. From there the clip is at full level at once, with no fade in.
TEST_F(MixerFixture, DelayedPlayIsSilentUntilItsStartFrame)
{
    const int delayFrames = 480; // 10 ms
    sfxSource.PlayDelayed(delayFrames / static_cast<float>(RATE));
    const auto out = Mix(2 * BLOCK);
    EXPECT_TRUE(Level(out, 0, delayFrames, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Level(out, delayFrames, 2 * BLOCK, 0.25f, 0.25f));
}

TEST_F(MixerFixture, ListenerVolumeScalesEverythingAndMuteSilencesOneSource)
{
    musicSource.Play();
    sfxSource.Play();
    engine.SetListenerVolume(0.0f);
    EXPECT_TRUE(Level(Mix(), 0, BLOCK, 0.0f, 0.0f, 0.0f));
    engine.SetListenerVolume(1.0f);
    musicSource.SetMute(true);
    // Lets both changes, listener volume and mute, finish their glide; what is left is the 0.25 of
    // the unmuted source.
    Mix();
    EXPECT_TRUE(Level(Mix(), 0, BLOCK, 0.25f, 0.25f));
}

// Panning only lowers the far side, by 1 minus the pan, and leaves the near side alone: at 0.5 the
// left gets 0.25 * 0.5 = 0.125 and the right keeps 0.25.
TEST_F(MixerFixture, PanMovesAMonoSourceBetweenTheSpeakers)
{
    sfxSource.SetPan(-1.0f);
    sfxSource.Play();
    EXPECT_TRUE(Level(Mix(), 0, BLOCK, 0.25f, 0.0f));
    sfxSource.SetPan(0.5f);
    Mix();
    EXPECT_TRUE(Level(Mix(), 0, BLOCK, 0.125f, 0.25f));
}

// Output frame f must equal clip sample 2f, up to sample 1022 for frame 511. The clip has 2048
// samples, so it doesn't run out within the block. Index 2 * f in the output picks the left
// channel.
TEST_F(MixerFixture, PitchTwoReadsTheClipAtDoubleSpeed)
{
    std::vector<float> ramp(4 * BLOCK);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i) / ramp.size();
    AudioEmitter emitter(engine);
    emitter.SetClip(Orvel::AudioClip::FromSamples("ramp", ramp, 1, RATE));
    emitter.SetPitch(2.0f);
    emitter.Play();
    const auto out = Mix();
    for (int f : {0, 1, 100, BLOCK - 1})
        EXPECT_FLOAT_EQ(out[2 * f], ramp[2 * static_cast<std::size_t>(f)]) << "frame " << f;
}

/* Positioned sources */

struct RolloffCase
{
    Orvel::AudioRolloffMode mode;
    float distance;
    float expected;
};

// With a near distance of 2 and a far one of 20, the logarithmic curve is 2 / distance, so 0.5 at
// 4 and 0.1 at 20. The linear one is (20 - distance) / 18, so 9 / 18 = 0.5 at 11. Up to the near
// distance both give 1, and a NaN distance counts as full level.
TEST(AudioRolloffTest, AttenuationByDistance)
{
    using Orvel::AudioRolloffMode;
    const RolloffCase cases[] = {
        {AudioRolloffMode::Logarithmic, 0.0f, 1.0f},   {AudioRolloffMode::Logarithmic, 2.0f, 1.0f},
        {AudioRolloffMode::Logarithmic, 4.0f, 0.5f},   {AudioRolloffMode::Logarithmic, 20.0f, 0.1f},
        {AudioRolloffMode::Logarithmic, 100.0f, 0.1f}, // held beyond the maximum
        {AudioRolloffMode::Custom, 4.0f, 0.5f},        {AudioRolloffMode::Linear, 2.0f, 1.0f},
        {AudioRolloffMode::Linear, 11.0f, 0.5f},       {AudioRolloffMode::Linear, 20.0f, 0.0f},
        {AudioRolloffMode::Linear, 100.0f, 0.0f},      {AudioRolloffMode::Linear, std::nanf(""), 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Orvel::DistanceAttenuation(c.mode, c.distance, 2.0f, 20.0f), c.expected)
            << static_cast<int>(c.mode) << " at " << c.distance;
    // Equal near and far distances leave a range of zero width, where the linear formula would
    // divide by zero; full level is expected.
    EXPECT_FLOAT_EQ(Orvel::DistanceAttenuation(AudioRolloffMode::Linear, 5.0f, 5.0f, 5.0f), 1.0f);
}

// Works on 0.5 at a near distance of 1, so at 10 units the level is 0.5 / 10 = 0.05. After the
// listener moves, the source is 1 unit away and back at 0.5, now on the other side because of the
// half turn.
TEST_F(MixerFixture, PositionedSourceFadesWithDistanceAndPansToItsSide)
{
    sfxSource.SetClip(Constant(5.0f, 0.5f));
    sfxSource.SetSpatialBlend(1.0f);
    sfxSource.SetDistances(1.0f, 500.0f);
    sfxSource.SetPosition({10.0f, 0.0f, 0.0f});
    sfxSource.Play();
    EXPECT_TRUE(Level(Mix(), 0, BLOCK, 0.0f, 0.05f)); // 1/10 of the level, all on the right

    // Turned round, the listener hears it on the left; moved next to it, at full level.
    engine.SetListenerTransform({9.0f, 0.0f, 0.0f}, glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
    engine.Update(0.0f);
    Mix();
    EXPECT_TRUE(Level(Mix(), 0, BLOCK, 0.5f, 0.0f, 1e-4f));

    // Half-blended: half the way back to flat, both in level and in pan.
    sfxSource.SetSpatialBlend(0.5f);
    sfxSource.SetPosition({9.0f, 0.0f, 10.0f}); // 10 units in front: gain 0.1 at full blend
    engine.Update(0.0f);
    Mix();
    // Blending moves the gain halfway from 1 to 0.1, which is 0.55, and so gives 0.275. Both sides
    // match because the source has no sideways offset from the listener.
    const float gain = 0.5f * (1.0f + (0.1f - 1.0f) * 0.5f);
    EXPECT_TRUE(Level(Mix(), 0, BLOCK, gain, gain, 1e-4f));
}
} // namespace

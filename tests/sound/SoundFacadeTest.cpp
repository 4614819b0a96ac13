// The sound facade's channels, queries, start-up and scene data.

#include "tests/sound/SoundFixture.h"

#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/TempFolder.h"

#include "sound/MakeAudioListenerFollowThisOnAwake.h"

#include "engine/assets/AssetPaths.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace
{
using namespace SoundTest;

TEST_F(SoundFixture, ChannelLevelsAreLinearInDecibelsAndClamped)
{
    MakeFacade({});
    // The level is -80 + 80 * scalar after the scalar is held between 0 and 1: 0.25 gives -60 dB,
    // 1.7 counts as 1 and gives 0 dB, and -3 counts as 0 and gives -80 dB.
    const std::pair<float, float> cases[] = {{0.5f, -40.0f}, {1.7f, 0.0f}, {-3.0f, -80.0f}, {0.25f, -60.0f}};
    for (const auto& [scalar, db] : cases)
    {
        facade->SetSFXChannelVolumeScalar("Effects", scalar);
        EXPECT_FLOAT_EQ(facade->GetSFXChannelVolumeDB("Effects"), db) << scalar;
    }
    facade->SetSFXChannelVolumeDB("Jingles", -12.0f);
    float db = 0.0f;
    // Read from the mixer itself, not through the facade, to show that the level really arrives at
    // the parameter tied to the channel.
    ASSERT_TRUE(mixer->GetFloat("JinglesVolume", db));
    EXPECT_FLOAT_EQ(db, -12.0f) << "the channel's exposed parameter";

    KfTest::LogCapture log;
    facade->SetSFXChannelVolumeDB("NoSuchChannel", -3.0f);
    // An unknown channel reads as 0 dB, the same as full level, so only the warning tells the two
    // apart. The three calls give one warning each.
    EXPECT_EQ(facade->GetSFXChannelVolumeDB("NoSuchChannel"), 0.0f);
    EXPECT_FALSE(facade->GetSFXChannelMute("NoSuchChannel"));
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 3) << log.Dump();
}

TEST_F(SoundFixture, AMutedChannelSilencesItsVoicesNowAndLaterAndOnlyThose)
{
    MakeFacade({Effect("Ping", 5.0f), Effect("Jingle", 5.0f, 0, "Jingles")});
    Orvel::AudioSource* playing = OneShot("Ping");
    Orvel::AudioSource* other = OneShot("Jingle");
    facade->SetSFXChannelMute("Effects", true);
    EXPECT_TRUE(facade->GetSFXChannelMute("Effects"));
    // Asked for while the channel is muted and started 0.25 s later, so it has to pick up the flag
    // at its start.
    Orvel::AudioSource* later = OneShot("Ping", 0.25f);
    Run(0.5f);
    ASSERT_TRUE(later->IsPlaying());
    EXPECT_TRUE(playing->Mute());
    EXPECT_TRUE(later->Mute()) << "a voice that starts later takes its channel's flag";
    EXPECT_FALSE(other->Mute()) << "another channel is untouched";

    // Silent in the mix too: only the other channel's voice is heard.
    std::vector<float> mixed(2 * 256);
    // Renders 256 stereo frames, which is why the buffers hold 2 * 256 samples. Effects is muted
    // here, so what is heard comes from the jingle.
    ASSERT_TRUE(audio->Audio().RenderOffline(mixed.data(), 256));
    facade->SetSFXChannelMute("Jingles", true);
    Step(1, DT); // settings reach the mixer with the frame's audio update
    std::vector<float> silent(2 * 256);
    ASSERT_TRUE(audio->Audio().RenderOffline(silent.data(), 256));
    // This sample proves that the jingle was audible before its channel was muted; otherwise the
    // silence below would show nothing.
    EXPECT_GT(std::abs(mixed[100]), 0.0f);
    EXPECT_TRUE(AudioTest::Level(silent, 0, 256, 0.0f, 0.0f)) << "every channel muted: silence";

    // Unmuting reaches both the voice that was playing when the mute came and the one that started
    // under it.
    facade->SetSFXChannelMute("Effects", false);
    EXPECT_FALSE(playing->Mute());
    EXPECT_FALSE(later->Mute());
}

TEST_F(SoundFixture, QueriesFindVoicesOfBothPoolsByTagAndClipName)
{
    MakeFacade({Effect("Ping", 5.0f), Effect("Hum", 5.0f)});
    Orvel::AudioSource* untagged = OneShot("Ping");
    Orvel::AudioSource* tagged = OneShot("Ping", 0.0f, nullptr, "ui");
    Orvel::AudioSource* loop = facade->PlayLoopingSFX("Ping", 0.0f, nullptr, "ui");
    facade->PlayLoopingSFX("Hum");

    // Starts with an entry in it to show that a query replaces the list's contents; otherwise the
    // untagged voice would appear twice.
    std::vector<Orvel::AudioSource*> found{untagged};
    facade->GetAllPlayingAudioSourcesByClipName("Ping", found);
    EXPECT_EQ(found, (std::vector<Orvel::AudioSource*>{untagged, tagged, loop}))
        << "one-shot matches first, then looping ones, each in order";
    facade->GetAllPlayingAudioSourcesByTag("ui", found);
    EXPECT_EQ(found, (std::vector<Orvel::AudioSource*>{tagged, loop}));
    facade->GetAllPlayingAudioSourcesByTag("nothing", found);
    EXPECT_TRUE(found.empty());

    // An absent tag and an empty one are different questions: the first matches voices played
    // without a tag, the second only voices tagged with an empty text, of which there are none.
    EXPECT_EQ(facade->GetPlayingAudioSourceByTag(std::nullopt), untagged)
        << "no tag finds the untagged voice";
    EXPECT_EQ(facade->GetPlayingAudioSourceByTag("ui"), tagged);
    EXPECT_EQ(facade->GetPlayingAudioSourceByTag(""), nullptr) << "an empty tag is a tag";
    // Hum was the second looping voice to be taken, so it stands at place 1 of the in-use list.
    EXPECT_EQ(facade->GetPlayingAudioSourceByClipName("Hum"), Loops().UsedElement(1)->_pAudioSource());

    // A one-shot voice carries the same tag "ui" and must survive this, as the count of two below
    // shows.
    facade->StopAllLoopingAudioByTag("ui");
    facade->StopAllLoopingAudioByClipName("Hum");
    Step(2, DT);
    EXPECT_EQ(Loops()._pUsedCount(), 0);
    EXPECT_EQ(OneShots()._pUsedCount(), 2) << "looping stops leave one-shots alone";
}

TEST_F(SoundFixture, BeforeInitialisationCallsAreRefusedWithAWarningAndTheMusicMuteIsKept)
{
    // The last argument leaves the facade built but not initialised, which the calls below need.
    facade = SoundTest::MakeFacade(scene(), *mixer, {Effect("Ping")}, {}, 4, 4, false);
    KfTest::LogCapture log;
    EXPECT_EQ(OneShot("Ping"), nullptr);
    EXPECT_EQ(facade->PlayLoopingSFX("Ping"), nullptr);
    facade->PlayMusic("Any");
    facade->SetSFXChannelMute("Effects", true);
    EXPECT_EQ(facade->GetSFXChannelVolumeDB("Effects"), 0.0f);
    facade->StopAllLoopingAudio();
    // Six refused calls, one warning each: two plays, the music, the channel mute, the level query
    // and the stop.
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 6) << log.Dump();
    // Unlike the calls above, this flag is stored by the facade and handed to the music sources
    // when they are set up.
    facade->_pMusicMuted(true);
    EXPECT_TRUE(facade->_pMusicMuted());

    facade->Initialise();
    EXPECT_TRUE(facade->_pInitialised());
    EXPECT_TRUE(facade->_pMusicSource1()->Mute()) << "the mute set before start-up applies to the tracks";
    // The channel mute was dropped, not queued, so start-up does not apply it later.
    EXPECT_FALSE(facade->GetSFXChannelMute("Effects")) << "the refused mute changed nothing";
    EXPECT_NE(OneShot("Ping"), nullptr);
}

TEST_F(SoundFixture, WithoutItsMusicTracksTheFacadeReportsEachAndDoesNotInitialise)
{
    Orvel::GameObject* object = scene().CreateObject("SoundFacade");
    object->SetActive(false);
    // The facade gets none of its mixer groups, so start-up has three things to complain about.
    auto* bare = object->AddComponent<KorvaEngine::SoundFacade>();
    object->SetActive(true);
    KfTest::LogCapture log;
    bare->Initialise();
    EXPECT_FALSE(bare->_pInitialised());
    // All three missing settings are reported in one go; start-up does not give up at the first.
    for (const char* line : {"mixerMusicTrack1 has not been set on SoundFacade",
                             "mixerMusicTrack2 has not been set on SoundFacade",
                             "mixerMusicMaster has not been set on SoundFacade"})
        EXPECT_EQ(log.Count(line), 1) << line;
    // After the failed start the facade refuses to play, as it does before any start.
    EXPECT_EQ(bare->PlayOneShotSFX("Ping"), nullptr);
}

TEST_F(SoundFixture, TheListenerFollowsTheObjectThatAskedForIt)
{
    MakeFacade({});
    Orvel::GameObject* camera = scene().CreateObject("Camera");
    // The component asks the facade to follow this object, so the facade has to exist already.
    camera->AddComponent<KorvaEngine::MakeAudioListenerFollowThisOnAwake>();
    camera->transform().SetPosition({3, 4, 5});
    camera->transform().SetEulerAngles({0, 90, 0});
    // The listener is moved by the frame, so its position can be read only after a step.
    Step(1, DT);
    ASSERT_NE(facade->_pListener(), nullptr);
    const Orvel::Transform& ears = facade->_pListener()->transform();
    EXPECT_EQ(ears.Position(), glm::vec3(3, 4, 5));
    // Two unit quaternions have a dot product of 1 when they are the same rotation; comparing it
    // with a small tolerance allows for rounding.
    EXPECT_NEAR(glm::dot(ears.Rotation(), camera->transform().Rotation()), 1.0f, 1e-5f);
    EXPECT_EQ(audio->Audio().ListenerPosition(), glm::vec3(3, 4, 5)) << "the mixer hears from there";

    // Null ends the following but leaves the listener where it last was, so the camera's later
    // move must not show.
    facade->MakeAudioListenerTrackTransform(nullptr);
    camera->transform().SetPosition({9, 9, 9});
    Step(1, DT);
    EXPECT_EQ(ears.Position(), glm::vec3(3, 4, 5)) << "none stops following";
}

/// A private assets folder with a resources/ clip, for scene data that names clips.
class SoundDataTest : public SoundFixture
{
protected:
    SoundDataTest()
    {
        // The assets root is shared by the whole process, so the old one is kept to be put back
        // for the tests that follow.
        _previousRoot = Orvel::AssetPaths::Root();
        Orvel::AssetPaths::SetRoot(_assets.Path());
        std::filesystem::create_directories(_assets.Path() + "/resources/music");
        // A mono clip of 800 samples at 8000 Hz, which is 0.1 s of sound.
        const auto bytes = AudioTest::MakeWav(std::vector<float>(800, 0.1f), 1, 8000, 16);
        std::ofstream(_assets.Path() + "/resources/music/theme.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A valid clip just outside resources/. Since the file exists and could be read, a refusal
        // can only come from its path.
        std::ofstream(_assets.Path() + "/secret.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Runs before the members are destroyed, so the root no longer names the temporary folder when
    // _assets goes.
    ~SoundDataTest() override { Orvel::AssetPaths::SetRoot(_previousRoot); }

    KfTest::TempFolder _assets;
    std::string _previousRoot;
};

TEST_F(SoundDataTest, MusicResourcePathsStayInsideTheResourcesFolder)
{
    struct Case
    {
        const char* path;
        bool loads;
    };
    // Paths are relative to resources/. The third goes down into music and up twice, which ends
    // beside resources/ at the same file as the second, so checking only the start of a path would
    // miss it. A refused path and a missing file both give no clip and one error.
    const Case cases[] = {
        {"music/theme.wav", true}, {"../secret.wav", false},     {"music/../../secret.wav", false},
        {"/etc/hostname", false},  {"music/missing.wav", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        KorvaEngine::SoundFacadeMusicInfo info;
        info.musicGroupName = "Theme";
        info.resourceLoadedAudioClips = {c.path};
        KfTest::LogCapture log;
        const Orvel::AudioClipPtr clip = info.GetClip();
        EXPECT_EQ(clip != nullptr, c.loads);
        EXPECT_EQ(log.Count(Orvel::LogType::Error), c.loads ? 0 : 1) << log.Dump();
    }
}

TEST_F(SoundDataTest, AFacadeReadsItsGroupsFromSceneDataAndRefusesUnknownFields)
{
    // Mixer groups are named in scene data as the file followed by the group, so "sound.json/Fx"
    // is the group Fx of this file.
    std::ofstream(_assets.Path() + "/sound.json") << R"({"name": "FileMixer", "groups": [
        {"name": "M1", "exposed": "Music1Volume"}, {"name": "M2", "exposed": "Music2Volume"},
        {"name": "Fx", "exposed": "FxVolume"}]})";
    // Builds a scene that is complete except for the one effect group passed in as text, so the
    // two loads below differ only in that group.
    const auto scene = [](const std::string& group)
    {
        return nlohmann::json{
            {"objects",
             {{{"name", "Sound"},
               {"components",
                {{{"type", "SoundFacade"},
                  {"mixerMusicMaster", "sound.json/Master"},
                  {"mixerMusicTrack1", "sound.json/M1"},
                  {"mixerMusicTrack2", "sound.json/M2"},
                  {"sfxMixerChannels",
                   {{{"mixer", "sound.json/Fx"}, {"mixerVolumeControlParameterName", "FxVolume"}}}},
                  {"oneShotPoolSize", 2},
                  {"soundEffectGroups", {nlohmann::json::parse(group)}}}}}}}}};
    };
    {
        KfTest::LogCapture log;
        // The misspelt field makes the whole load fail, and the message names it, so a typing
        // error in scene data does not pass as a default volume.
        EXPECT_FALSE(
            this->scene().LoadJson(scene(R"({"soundGroupName": "Ping", "volum": 0.5})"), "bad.json"));
        EXPECT_TRUE(log.Contains("volum")) << log.Dump();
    }
    // Here the clip's path starts at the assets root and so includes resources/, unlike the paths
    // of resource-loaded music, which start inside that folder.
    ASSERT_TRUE(this->scene().LoadJson(
        scene(
            R"({"soundGroupName": "Ping", "audioClips": ["resources/music/theme.wav"], "mixer": "sound.json/Fx",
                  "poolPriority": 4, "rolloffMode": "Linear", "volume": 0.5})"),
        "good.json"));
    auto* loaded = this->scene().FindFirstActive<KorvaEngine::SoundFacade>();
    ASSERT_NE(loaded, nullptr);
    // Loading only creates the facade; it plays nothing until it is initialised.
    loaded->Initialise();
    ASSERT_TRUE(loaded->_pInitialised());
    Orvel::AudioSource* source = loaded->PlayOneShotSFX("Ping");
    ASSERT_NE(source, nullptr);
    // These values travel from the scene data through the group to the voice that plays it.
    EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
    EXPECT_EQ(source->RolloffMode(), Orvel::AudioRolloffMode::Linear);
    EXPECT_EQ(source->OutputGroup()->Name(), "Fx");
    // The clip is named after its file, without the folder and the extension.
    EXPECT_EQ(source->Clip()->Name(), "theme");
}
} // namespace

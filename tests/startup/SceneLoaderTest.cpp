// The scene loader: which attempts start a load and which completions run (each once), the list of
// loaded scene names after single and additive loads, loads over frames, scene bundles read through a
// local-file download, and taking part in start-up.

#include "tests/startup/StartupFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include "engine/platform/Paths.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "startup/DefaultSceneLoader.h"
#include "startup/GlobalDownloadQueue.h"
#include "startup/SceneLoader.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace startup_test
{
namespace
{
// The crate child has no name of its own; it gets "Crate" from the template in the same bundle.
// Finding FromBundle/Crate therefore proves that both the scene and the bundled template were
// used.
constexpr const char* kBundleA = R"({"scenes": {"A": {"objects": [{"name": "FromBundle", "children": [
                                       {"template": "templates/bundled/crate.json"}]}]}},
                                     "templates": {"templates/bundled/crate.json": {"name": "Crate"}}})";

/// Records the hooks of the objects a loaded scene brings, and can destroy an object when it wakes.
std::vector<std::string> g_loadWakes;
// Each hook adds one line to g_loadWakes, such as "created Part0", so tests can check both the
// number and the order of wake calls.
class LoadProbe : public Orvel::Behaviour
{
    ORVEL_REFLECT(LoadProbe)
public:
    Orvel::Ref<Orvel::GameObject> destroyOnCreated;
    void OnCreated() override
    {
        // Recorded before the victim is destroyed, so the line exists whatever the destruction
        // sets off.
        g_loadWakes.push_back("created " + Name());
        // Destroys at once rather than at a later point in the frame, which puts the removal in
        // the middle of the loader's own wake-up work.
        if (Orvel::GameObject* victim = destroyOnCreated.Get())
            scene().DestroyImmediate(victim);
    }
    void OnEnabled() override { g_loadWakes.push_back("enabled " + Name()); }
    void OnFirstActive() override { g_loadWakes.push_back("first " + Name()); }
};
ORVEL_REGISTER_TYPE(LoadProbe, Orvel::Behaviour)
{
    type.Field("destroyOnCreated", &LoadProbe::destroyOnCreated);
}

/// A scene file of n objects "Part0".. with a probe each (the first one's extra fields given).
std::string ProbeSceneText(int n, const nlohmann::json& firstProbe = nlohmann::json::object())
{
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < n; ++i)
    {
        nlohmann::json probe = {{"type", "LoadProbe"}};
        // Extra fields are merged into the first probe alone, so a test can make Part0 act on
        // something while the other parts just record.
        if (i == 0)
            probe.update(firstProbe);
        objects.push_back({{"name", "Part" + std::to_string(i)}, {"components", {probe}}});
    }
    return nlohmann::json{{"objects", objects}}.dump();
}

class SceneLoaderTest : public StartupFixture
{
protected:
    // Static state is cleared first, then the folders and paths are set up, and the files are
    // written before the loader's object is loaded. The Android folders must exist because
    // WriteBundle opens files without creating directories.
    SceneLoaderTest()
    {
        GlobalDownloadQueue::ResetForNewRun();
        SceneLoader::ClearLoadedSceneNames();
        std::filesystem::create_directories(_device.Path() + "/streaming/Android");
        std::filesystem::create_directories(_device.Path() + "/data/Android");
        Orvel::Paths::Configure(
            {.persistentData = _device / "data", .streamingAssets = _device / "streaming"});
        Write("scenes/list.json", R"({"scenes": {"A": "scenes/a.json", "B": "scenes/b.json",
                                      "Empty": "scenes/empty.json", "Broken": "scenes/broken.json"}})");
        Write("scenes/a.json", R"({"objects": [{"name": "SceneA"}]})");
        Write("scenes/b.json", R"({"objects": [{"name": "SceneB"}]})");
        Write("scenes/empty.json", R"({"objects": []})");
        // This file is listed and is valid JSON, but names an unknown component type, so its load
        // starts and then fails.
        Write("scenes/broken.json",
              R"({"objects": [{"name": "X", "components": [{"type": "NoSuchType"}]}]})");
        Load(R"({"objects": [{"name": "Loader", "components": [{"type": "SceneLoader"}]}]})");
        _loader = scene().FindRoot("Loader")->GetComponent<SceneLoader>();
    }
    // The body runs before _device is destroyed, so the global paths stop pointing into the
    // temporary folder while it still exists. The wake list is global too and would otherwise
    // carry over into the next test.
    ~SceneLoaderTest() override
    {
        Orvel::Paths::Configure({});
        SceneLoader::ClearLoadedSceneNames();
        GlobalDownloadQueue::ResetForNewRun();
        g_loadWakes.clear();
    }

    /// A second loader, building objectsPerFrame top-level objects a frame, for the scene "Many".
    SceneLoader* BuildingLoader(int objectsPerFrame, const std::string& manyText)
    {
        // Replaces the fixture's scene list, so "A" and "B" can no longer be loaded by name after
        // this call.
        Write("scenes/list.json", R"({"scenes": {"Many": "scenes/many.json"}})");
        Write("scenes/many.json", manyText);
        Load(R"({"objects": [{"name": "Builder", "components": [{"type": "SceneLoader", "levelName": "Many",
                 "loadAdditively": true, "_objectsPerFrame": )" +
             std::to_string(objectsPerFrame) + "}]}]}");
        // Starts the record afresh, so later entries belong to the scene the loader builds.
        g_loadWakes.clear();
        return scene().FindRoot("Builder")->GetComponent<SceneLoader>();
    }

    // The folder is "streaming" or "data", matching the two roots given to Paths:
    // WriteBundle("data", "A", text) writes data/Android/A.assetbundle under the device folder.
    void WriteBundle(const std::string& folder, const std::string& name, const std::string& text)
    {
        // The temporary stream is closed at the end of this statement, so the whole text is on
        // disk before a load can read it.
        std::ofstream(_device.Path() + "/" + folder + "/Android/" + name + ".assetbundle") << text;
    }
    /// A completion that records its results.
    SceneLoader::DOnLoadComplete Recorder(std::vector<bool>& into)
    {
        // Holds a reference, so the vector must outlive any load that may still report. One entry
        // per call makes a repeated completion visible as a second element.
        return [&into](bool succeeded) { into.push_back(succeeded); };
    }
    /// Steps until the loader is idle; bundle files are read on the transfer thread, so frames are
    /// spaced out in real time (at most about 5 s).
    void Settle()
    {
        // Watches _loader alone, so loaders made by BuildingLoader need their own stepping.
        // Running out of rounds is not an error here; the caller's checks on the completions show
        // it.
        for (int i = 0; i < 2500 && _loader->_pIsBusy(); ++i)
        {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    KfTest::TempFolder _device;
    // Owned by the scene's "Loader" object, not by the fixture; a raw pointer that holds as long
    // as that object lives.
    SceneLoader* _loader = nullptr;
};

TEST_F(SceneLoaderTest, AttemptsReportThroughTheirCompletionExactlyOnce)
{
    // None turns the bundle option off. Missing turns it on without writing a file, and Unreadable
    // writes a file whose JSON breaks off.
    enum class Bundle
    {
        None,
        Streaming,
        Persistent,
        Missing,
        Unreadable
    };
    struct Case
    {
        const char* label;
        const char* name;
        bool alreadyLoaded;
        bool forced;
        Bundle bundle;
        bool expectStarted;
        // The results in order; an empty list means the completion must never be called. It is
        // separate from expectStarted, since a scene that is already loaded starts nothing and yet
        // reports true.
        std::vector<bool> expectCompletions;
    };
    // Refusals found before a load starts, such as an unlisted name or a missing bundle, return
    // false and call nothing. Faults found while loading, such as a bad scene file, return true
    // and report false later. The names with slashes or dots must be refused whether or not a
    // bundle is asked for.
    const Case cases[] = {
        {"a listed scene", "A", false, false, Bundle::None, true, {true}},
        {"loaded already", "A", true, false, Bundle::None, false, {true}},
        {"loaded already, forced", "A", true, true, Bundle::None, true, {true}},
        {"not in the list", "Nowhere", false, false, Bundle::None, false, {}},
        {"a scene file that does not load", "Broken", false, false, Bundle::None, true, {false}},
        {"bundle in streaming assets", "A", false, false, Bundle::Streaming, true, {true}},
        {"bundle in persistent data", "A", false, false, Bundle::Persistent, true, {true}},
        {"bundle missing", "A", false, false, Bundle::Missing, false, {}},
        {"bundle loaded already", "A", true, false, Bundle::Missing, false, {true}},
        {"bundle that does not parse", "A", false, false, Bundle::Unreadable, true, {false}},
        {"name with a slash", "../scenes/a", false, false, Bundle::None, false, {}},
        {"name with a backslash", "x\\a", false, false, Bundle::Streaming, false, {}},
        {"name with dots", "..", false, false, Bundle::Missing, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // All rows share one loader and one device folder, so names and bundle files left by the
        // row before are removed first. This must precede SetFirstLoadedScene, which would
        // otherwise be undone.
        SceneLoader::ClearLoadedSceneNames();
        std::filesystem::remove(_device.Path() + "/streaming/Android/A.assetbundle");
        std::filesystem::remove(_device.Path() + "/data/Android/A.assetbundle");
        if (c.alreadyLoaded)
            SceneLoader::SetFirstLoadedScene(c.name);
        if (c.bundle == Bundle::Streaming)
            WriteBundle("streaming", "A", kBundleA);
        if (c.bundle == Bundle::Persistent)
            WriteBundle("data", "A", kBundleA);
        if (c.bundle == Bundle::Unreadable)
            WriteBundle("streaming", "A", R"({"scenes": {"A": {"objects": [)");
        _loader->levelName = c.name;
        _loader->assetbundle = c.bundle != Bundle::None;
        _loader->forceLoadIfAlreadyLoaded = c.forced;
        _loader->loadAsync = true;

        KfTest::LogCapture log;
        std::vector<bool> completions;
        EXPECT_EQ(_loader->AttemptLoadLevel(Recorder(completions)), c.expectStarted);
        Settle();
        // Extra frames after the loader is idle, so that a completion called a second time would
        // still land in the list before it is compared.
        Step(3);
        EXPECT_EQ(completions, c.expectCompletions);
        EXPECT_FALSE(_loader->_pIsBusy());
        // Rows that began with the name already recorded are left out, since the check would prove
        // nothing about the load there.
        if (c.expectCompletions == std::vector<bool>{true} && !c.alreadyLoaded)
            EXPECT_TRUE(SceneLoader::IsSceneLoadedLast(c.name));
        if (c.expectStarted && c.bundle != Bundle::None && c.expectCompletions == std::vector<bool>{true})
            EXPECT_NE(scene().Find("FromBundle/Crate"), nullptr) << "the bundle's template was not used";
        // A failure says why in one error line; success and refusals for being loaded say nothing.
        if (c.expectCompletions == std::vector<bool>{true})
            EXPECT_EQ(log.Count(Orvel::LogType::Error), 0) << log.Dump();
        else
            EXPECT_GE(log.Count(Orvel::LogType::Error), 1) << log.Dump();
    }
}

// The first attempt asks for a bundle that was never written and is refused. If its completion
// were kept, the second, successful load would call it too and fill the refused list.
TEST_F(SceneLoaderTest, ARefusedAttemptKeepsNoCompletionForTheNextOne)
{
    _loader->levelName = "A";
    _loader->assetbundle = true;
    std::vector<bool> refused;
    std::vector<bool> later;
    KfTest::LogCapture log;
    EXPECT_FALSE(_loader->AttemptLoadLevel(Recorder(refused)));
    _loader->assetbundle = false;
    EXPECT_TRUE(_loader->AttemptLoadLevel(Recorder(later)));
    Settle();
    EXPECT_TRUE(refused.empty());
    EXPECT_EQ(later, std::vector<bool>{true});
}

TEST_F(SceneLoaderTest, ASecondAttemptDuringALoadIsRefusedWithAWarningAndTheFirstCarriesOn)
{
    for (bool bundle : {false, true})
    {
        SCOPED_TRACE(bundle ? "bundle" : "scene list");
        SceneLoader::ClearLoadedSceneNames();
        WriteBundle("streaming", "A", kBundleA);
        _loader->levelName = "A";
        _loader->assetbundle = bundle;
        std::vector<bool> first;
        std::vector<bool> second;
        EXPECT_TRUE(_loader->AttemptLoadLevel(Recorder(first)));
        // Capturing starts after the first attempt, so the count covers the refused one.
        KfTest::LogCapture log;
        // The loader's fields are changed while its first load is still pending. The bundle flag
        // is not put back, so in the bundle round that load has to finish with the flag already
        // off.
        _loader->levelName = "B";
        _loader->assetbundle = false;
        EXPECT_FALSE(_loader->AttemptLoadLevel(Recorder(second)));
        EXPECT_EQ(log.Count("[SceneLoader] Already loading a scene: the attempt to load 'B' is refused"), 1)
            << log.Dump();
        // Restored before any frame runs, so no frame of the running load sees "B" in this field.
        _loader->levelName = "A";
        Settle();
        EXPECT_EQ(first, std::vector<bool>{true});
        EXPECT_TRUE(second.empty());
        EXPECT_EQ(SceneLoader::_pLoadedSceneNames(), std::vector<std::string>{"A"});
    }
}

TEST_F(SceneLoaderTest, ACancelledBundleDownloadEndsTheWaitAsAFailure)
{
    WriteBundle("streaming", "A", kBundleA);
    _loader->levelName = "A";
    _loader->assetbundle = true;
    std::vector<bool> completions;
    // The queue holds one transfer at a time: a bundle queued behind a running request is still waiting
    // when everything is dropped, which raises no event.
    ASSERT_TRUE(_loader->AttemptLoadLevel(Recorder(completions)));
    // Dropped before a single frame has passed. As no event announces it, the loader has to notice
    // by itself, or it would stay busy until Settle gives up.
    GlobalDownloadQueue::_pInstance()->CancelDownloads();
    KfTest::LogCapture log;
    Settle();
    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 1) << log.Dump();
    // A failed load must not add its name to the list.
    EXPECT_TRUE(SceneLoader::_pLoadedSceneNames().empty());
}

TEST_F(SceneLoaderTest, SingleAndAdditiveLoadsKeepTheListOfLoadedNames)
{
    // Hides the fixture's Step method inside this test, so no frames can be stepped by that name
    // here; the blocking loads do not need them.
    struct Step
    {
        const char* name;
        bool additive;
    };
    struct Case
    {
        const char* label;
        std::vector<Step> steps;
        std::vector<std::string> expected;
    };
    // Loading a listed name again moves it to the end instead of adding it twice: A gives [A], B
    // gives [A, B], and A again gives [B, A]. A single load empties the list first, leaving its
    // own name.
    const std::vector<Case> cases = {
        {"additive A, B, A", {{"A", true}, {"B", true}, {"A", true}}, {"B", "A"}},
        {"additive A, B, B", {{"A", true}, {"B", true}, {"B", true}}, {"A", "B"}},
        {"additive then single", {{"A", true}, {"B", true}, {"A", false}}, {"A"}},
        {"single then additive", {{"B", false}, {"A", true}}, {"B", "A"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        SceneLoader::ClearLoadedSceneNames();
        for (const Step& step : c.steps)
        {
            _loader->levelName = step.name;
            _loader->loadAdditively = step.additive;
            // Some steps load a name that is already listed; without forcing, AttemptLoadLevel
            // would return false for them and load nothing.
            _loader->forceLoadIfAlreadyLoaded = true;
            // A blocking load finishes inside the call, so the completion and the scene can be
            // checked on the following lines.
            _loader->loadAsync = false;
            std::vector<bool> completions;
            EXPECT_TRUE(_loader->AttemptLoadLevel(Recorder(completions)));
            EXPECT_EQ(completions, std::vector<bool>{true});
            // A single load replaces the open scenes; the loader's own object is kept.
            if (!step.additive)
                EXPECT_EQ(scene().FindRoot(std::string(step.name) == "A" ? "SceneB" : "SceneA"), nullptr);
        }
        EXPECT_EQ(SceneLoader::_pLoadedSceneNames(), c.expected);
        EXPECT_EQ(SceneLoader::_pLastLoadedSceneName(), c.expected.back());
    }
    EXPECT_NE(scene().FindRoot("Loader"), nullptr);
}

TEST_F(SceneLoaderTest, AnAsynchronousLoadWaitsTwoFramesAndReportsProgressWhileABlockingOneLoadsAtOnce)
{
    _loader->levelName = "A";
    _loader->loadAsync = true;
    std::vector<bool> completions;
    ASSERT_TRUE(_loader->AttemptLoadLevel(Recorder(completions)));
    EXPECT_TRUE(_loader->isLoading());
    // Frame by frame: two frames pass with nothing done, the third shows some progress, and the
    // fourth brings the scene in, calls the completion and puts progress back to 0.
    Step(2);
    EXPECT_EQ(_loader->_pLoadingProgress(), 0.0f);
    EXPECT_EQ(scene().FindRoot("SceneA"), nullptr);
    Step();
    EXPECT_GT(_loader->_pLoadingProgress(), 0.0f);
    EXPECT_TRUE(completions.empty());
    Step();
    EXPECT_NE(scene().FindRoot("SceneA"), nullptr);
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_FALSE(_loader->isLoading());
    EXPECT_EQ(_loader->_pLoadingProgress(), 0.0f);

    _loader->levelName = "B";
    // The blocking path skips the whole wait: no frame is stepped between the attempt and the
    // checks.
    _loader->loadAsync = false;
    completions.clear();
    EXPECT_TRUE(_loader->AttemptLoadLevel(Recorder(completions)));
    EXPECT_NE(scene().FindRoot("SceneB"), nullptr);
    EXPECT_EQ(completions, std::vector<bool>{true});
}

// Because its object is not kept, the single load of "B" destroys the very loader that runs it.
// The completion and the list of names must still be dealt with after that.
TEST_F(SceneLoaderTest, ALoaderWhoseObjectIsNotKeptReportsItsSingleLoadAfterBeingReplaced)
{
    Load(R"({"objects": [{"name": "Passing", "components": [
             {"type": "SceneLoader", "_dontDestroyOnLoad": false, "levelName": "B", "loadAsync": false}]}]})");
    SceneLoader* passing = scene().FindRoot("Passing")->GetComponent<SceneLoader>();
    std::vector<bool> completions;
    // The passing pointer must not be used after this call, since its object is gone by the time
    // it returns.
    EXPECT_TRUE(passing->AttemptLoadLevel(Recorder(completions)));
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_EQ(scene().FindRoot("Passing"), nullptr);
    EXPECT_EQ(SceneLoader::_pLoadedSceneNames(), std::vector<std::string>{"B"});
}

TEST_F(SceneLoaderTest, AsAStartUpTargetTheProxyFinishesOnceTheSceneIsIn)
{
    // "After" waits for the path Boot/Scene, whose proxy targets the loader on the same object.
    // The proxy may report itself done once scene A is in, and not when the load merely begins.
    Load(R"({"objects": [{"name": "Boot", "children": [
             {"name": "Scene", "components": [
               {"type": "SceneLoader", "levelName": "A", "loadAdditively": true},
               {"type": "InitialisationProxy", "_targetScript": "Boot/Scene"}]},
             {"name": "After", "components": [{"type": "TestService", "_initDepends": ["Boot/Scene"]}]}]}]})");
    Step();
    EXPECT_EQ(TraceIndex("start After"), -1);
    // Stops as soon as "After" has started, with a limit of 10 frames so that a proxy that never
    // finishes fails the test instead of hanging it. A negative index means the trace has no such
    // entry.
    for (int i = 0; i < 10 && TraceIndex("start After") < 0; ++i)
        Step();
    EXPECT_NE(scene().FindRoot("SceneA"), nullptr);
    EXPECT_GE(TraceIndex("start After"), 0);
    EXPECT_FALSE(engine().QuitRequested());
}

TEST_F(SceneLoaderTest, TheDefaultLoaderHoldsACompletionBackUntilStartUpHasFinished)
{
    // The service's work keeps start-up running for longer than the load takes, which opens a gap
    // between the scene being in and start-up being done.
    Load(R"({"objects": [{"name": "Slow", "components": [{"type": "TestService", "work": 8}]}]})");
    int calls = 0;
    EXPECT_TRUE(DefaultSceneLoader::LoadLevel(
        "A", true, true, false, [&] { ++calls; }, true));
    EXPECT_FALSE(DefaultSceneLoader::LoadLevel(
        "", true, true, false, [&] { ++calls; }, true));
    // After five frames the scene is there, yet the completion is still held back.
    Step(5);
    EXPECT_NE(scene().FindRoot("SceneA"), nullptr);
    EXPECT_EQ(calls, 0);
    Step(10);
    ASSERT_TRUE(Facade()->_pHasFinished());
    // Exactly one call also shows that the attempt with the empty name, which returned false, left
    // no completion behind.
    EXPECT_EQ(calls, 1);

    // After start-up the completion runs as soon as the load ends.
    EXPECT_TRUE(DefaultSceneLoader::ReloadLevel([&] { ++calls; }, true));
    Step(5);
    EXPECT_EQ(calls, 2);
    EXPECT_NE(scene().FindRoot(DefaultSceneLoader::OBJECT_NAME), nullptr);
}

TEST_F(SceneLoaderTest, OverFramesTheProgressRisesThroughTheBuildAndTheSceneWakesOnlyOnceBuilt)
{
    SceneLoader* loader = BuildingLoader(2, ProbeSceneText(10));
    std::vector<bool> completions;
    ASSERT_TRUE(loader->AttemptLoadLevel(Recorder(completions)));
    std::vector<float> progress;
    for (int frame = 0; frame < 30 && completions.empty(); ++frame)
    {
        // Sampled before each step, so entry i holds the progress after i frames, and the final
        // frame that completes the load adds no sample.
        progress.push_back(loader->_pLoadingProgress());
        EXPECT_LT(progress.back(), 1.0f) << "frame " << frame;
        // The message with front() is evaluated just when the check fails, so it is not reached
        // while the list is empty.
        EXPECT_TRUE(g_loadWakes.empty()) << "frame " << frame << ": " << g_loadWakes.front();
        Step();
    }
    ASSERT_EQ(completions, std::vector<bool>{true});
    // Two frames of delay, the read, then 11 pieces (10 objects and the fields) two a frame.
    EXPECT_EQ(progress.size(), 9u);
    // Across the whole load progress may stand still, as it does in the two waiting frames, but it
    // may never drop.
    for (std::size_t i = 1; i < progress.size(); ++i)
        EXPECT_GE(progress[i], progress[i - 1]) << "frame " << i;
    // Entry 3 is taken after the read and entry 4 after the first build frame, so from here on
    // each pair differs by one building step and must rise.
    for (std::size_t i = 4; i < progress.size(); ++i)
        EXPECT_GT(progress[i], progress[i - 1]) << "the build moves it each frame (" << i << ")";
    // Ten objects with two hooks each make 20. The first-active hooks have not run yet when the
    // loop ends.
    EXPECT_EQ(g_loadWakes.size(), 20u) << "created and enabled, each object once";
    EXPECT_EQ(g_loadWakes.front(), "created Part0");
    EXPECT_NE(scene().Find("Part9"), nullptr);
    EXPECT_EQ(SceneLoader::_pLoadedSceneNames().back(), "Many");
}

TEST_F(SceneLoaderTest, ALoaderDestroyedMidBuildReportsFailureAndLeavesNothingOfTheScene)
{
    SceneLoader* loader = BuildingLoader(2, ProbeSceneText(10));
    // Counted after the loader's object was loaded, so that object is included; this is why before
    // - 1 is expected once it is gone.
    const std::size_t before = scene().ObjectCount();
    std::vector<bool> completions;
    ASSERT_TRUE(loader->AttemptLoadLevel(Recorder(completions)));
    // Two waiting frames and the read leave three build frames, at two pieces each: 6 of the 11
    // pieces are in, so the load is caught halfway.
    Step(6);
    ASSERT_GT(scene().ObjectCount(), before) << "part of the scene is built";
    // Destroy takes effect during the next step, which is where the loader has to report false and
    // remove the parts it had already built.
    scene().Destroy(&loader->gameObject());
    Step();
    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_EQ(scene().ObjectCount(), before - 1) << "only the loader's own object went";
    EXPECT_EQ(scene().FindRoot("Part0"), nullptr);
    // Parts built so far had never been woken, so removing them must not set off any of the
    // recorded hooks.
    EXPECT_TRUE(g_loadWakes.empty());
    EXPECT_FALSE(SceneLoader::IsSceneLoaded("Many"));
}

TEST_F(SceneLoaderTest, AnObjectOfTheBuiltSceneMayDestroyTheLoaderAsItWakes)
{
    // Part0 destroys the Builder object as soon as it is created, while the loader is still waking
    // the other parts. The loader must finish that work and report success once, although its own
    // object is gone.
    SceneLoader* loader = BuildingLoader(3, ProbeSceneText(5, {{"destroyOnCreated", "/Builder"}}));
    std::vector<bool> completions;
    ASSERT_TRUE(loader->AttemptLoadLevel(Recorder(completions)));
    // Five objects and the fields make 6 pieces, or two build frames at three a frame. With two
    // waiting frames and the read that is five, so eight leave room for a wrongly repeated
    // completion to show.
    Step(8);
    EXPECT_EQ(completions, std::vector<bool>{true}) << "the scene is in, once";
    EXPECT_EQ(scene().FindRoot("Builder"), nullptr);
    // The last object is still present, so the load was not rolled back when the loader went.
    EXPECT_NE(scene().Find("Part4"), nullptr);
    EXPECT_EQ(SceneLoader::_pLoadedSceneNames().back(), "Many");
}
} // namespace
} // namespace startup_test

// A scene file built in pieces: the progress rises piece by piece and reaches 1 only once every object
// and field is in; no hook of a new object runs before Apply; a Single build replaces the old objects
// only when applied; and a build abandoned, destroyed, failing or robbed of an object mid-way leaves
// nothing of the file in the scene.

#include "engine/scene/SceneBuild.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <string>
#include <vector>

namespace
{
// Hook calls of all probes in the order they ran, so a test can check both that nothing woke too
// early and who woke first.
std::vector<std::string> g_wakes;

class BuildProbe : public Orvel::Behaviour
{
    ORVEL_REFLECT(BuildProbe)
public:
    Orvel::Ref<Orvel::GameObject> peer;
    void OnCreated() override { g_wakes.push_back("created " + Name()); }
    void OnEnabled() override { g_wakes.push_back("enabled " + Name()); }
    void OnFirstActive() override { g_wakes.push_back("first " + Name()); }
};

ORVEL_REGISTER_TYPE(BuildProbe, Orvel::Behaviour)
{
    type.Field("peer", &BuildProbe::peer);
}

/// Objects "Obj0".."Obj<n-1>", each with a probe whose peer is the next object (the last one's is the
/// first), so every reference but the last points forward.
nlohmann::json ProbeScene(int n, const std::string& prefix = "Obj")
{
    // Each entry brings a Child along, so n entries add 2n objects to the scene. The modulo closes
    // the ring: with n = 7, Obj0 points at Obj1 and Obj6 at Obj0.
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < n; ++i)
        objects.push_back(
            {{"name", prefix + std::to_string(i)},
             {"components", {{{"type", "BuildProbe"}, {"peer", "/" + prefix + std::to_string((i + 1) % n)}}}},
             {"children", {{{"name", "Child"}}}}});
    return {{"objects", objects}};
}

class SceneBuildTest : public KfTest::EngineFixture
{
protected:
    SceneBuildTest() { g_wakes.clear(); }
    ~SceneBuildTest() override { g_wakes.clear(); }

    static Orvel::SceneBuild::Settings Pieces(int n)
    {
        Orvel::SceneBuild::Settings settings;
        settings.piecesPerStep = n;
        return settings;
    }
};

TEST_F(SceneBuildTest, ProgressRisesPieceByPieceAndTheObjectsWakeOnlyOnceApplied)
{
    // Counts are compared with this starting value, so objects the fixture may have made don't
    // matter.
    const std::size_t before = scene().ObjectCount();
    auto build = Orvel::SceneBuild::Begin(scene(), ProbeScene(7), "scenes/seven.json",
                                          Orvel::LoadMode::Additive, Pieces(2));
    ASSERT_NE(build, nullptr);
    std::vector<float> progress{build->Progress()};
    int steps = 0;
    // The limit of 20 steps ends the loop if a build never leaves Building; the status check after
    // it then fails instead of the test hanging.
    while (build->GetStatus() == Orvel::SceneBuild::Status::Building && steps < 20)
    {
        build->Step();
        ++steps;
        progress.push_back(build->Progress());
        Step(); // frames between the pieces run no hook of the staged objects
        EXPECT_TRUE(g_wakes.empty()) << "step " << steps;
        EXPECT_EQ(scene().Find("Obj0"), nullptr) << "staged objects are not active";
    }
    ASSERT_EQ(build->GetStatus(), Orvel::SceneBuild::Status::Built);
    // The seven objects are one piece each and setting the fields is one more: 8 pieces at 2 a
    // step make 4 steps.
    EXPECT_EQ(steps, 4) << "7 objects and the fields, 2 pieces a step";
    // Strictly greater, so a step that leaves the progress unchanged fails as well as one that
    // lowers it.
    for (std::size_t i = 1; i < progress.size(); ++i)
        EXPECT_GT(progress[i], progress[i - 1]) << "piece " << i;
    EXPECT_EQ(progress.front(), 0.0f);
    EXPECT_LT(progress[progress.size() - 2], 1.0f);
    EXPECT_EQ(progress.back(), 1.0f);
    // 7 probes and 7 children. Staged objects are already counted by the scene, although Find does
    // not return them yet.
    EXPECT_EQ(scene().ObjectCount(), before + 14);

    ASSERT_TRUE(build->Apply());
    EXPECT_FALSE(build->Apply()) << "a build is applied once";
    // Apply itself runs the created and enabled hooks, 7 of each. They come in pairs per object,
    // which puts "created Obj6" at index 2 * 6 = 12. The first-active hooks wait for the next
    // frame.
    ASSERT_EQ(g_wakes.size(), 14u);
    EXPECT_EQ(g_wakes.front(), "created Obj0");
    EXPECT_EQ(g_wakes[12], "created Obj6");
    Step();
    EXPECT_EQ(g_wakes.back(), "first Obj6");
    auto* first = scene().Find("Obj0")->GetComponent<BuildProbe>();
    EXPECT_EQ(first->peer.Get(), scene().Find("Obj1")) << "a forward reference across pieces";
    // The scene takes its name from the file name, without the folder and the extension.
    EXPECT_EQ(scene().ActiveSceneName(), "seven");
}

TEST_F(SceneBuildTest, ASingleBuildReplacesTheOldObjectsOnlyWhenApplied)
{
    Orvel::GameObject* kept = scene().CreateObject("Kept");
    scene().KeepAcrossLoads(kept);
    // Loaded additively, so the old scene is in place next to Kept before the Single build starts.
    ASSERT_TRUE(scene().LoadJson(ProbeScene(2, "Old"), "scenes/old.json", Orvel::LoadMode::Additive));
    auto build = Orvel::SceneBuild::Begin(scene(), ProbeScene(3), "scenes/new.json", Orvel::LoadMode::Single,
                                          Pieces(1));
    // With one piece a step, three objects and the fields take four steps, so the body runs after
    // the first three and sees Old0 each time.
    while (build->Step() == Orvel::SceneBuild::Status::Building)
        EXPECT_NE(scene().Find("Old0"), nullptr) << "the open scene stays while the next one builds";
    ASSERT_TRUE(build->Apply());
    Step();
    EXPECT_EQ(scene().FindRoot("Old0"), nullptr);
    EXPECT_EQ(scene().FindRoot("Old1"), nullptr);
    EXPECT_NE(scene().Find("Kept"), nullptr);
    EXPECT_NE(scene().Find("Obj2"), nullptr);
}

TEST_F(SceneBuildTest, ABuildThatDoesNotFinishLeavesNothingOfTheFile)
{
    // Ways for a build to stop short: the first two are chosen by the caller, the other two make
    // the build fail.
    enum class End
    {
        Abandoned,
        Destroyed,
        BadObjectLater,
        ObjectDestroyedMeanwhile,
    };
    struct Case
    {
        const char* label;
        End end;
        // Exact number of error lines expected: none when the caller ends the build, one when it
        // fails.
        int errors;
    };
    const Case cases[] = {
        {"abandoned", End::Abandoned, 0},
        {"destroyed", End::Destroyed, 0},
        {"a bad object later in the file", End::BadObjectLater, 1},
        {"an object of the build destroyed by someone else", End::ObjectDestroyedMeanwhile, 1},
    };
    // The cases share one scene, so each has to clean up completely before the next one takes its
    // own starting count.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        g_wakes.clear();
        KfTest::LogCapture log;
        const std::size_t before = scene().ObjectCount();
        nlohmann::json json = ProbeScene(6);
        // Two steps of two pieces build objects 0 to 3, so the bad type in object 4 is met by the
        // third step, when there is already something to take back.
        if (c.end == End::BadObjectLater)
            json["objects"][4]["components"][0]["type"] = "NoSuchType";
        // Single mode on purpose: the count must return to its old value, so a build that ends
        // early may not have removed the scene it was going to replace.
        auto build =
            Orvel::SceneBuild::Begin(scene(), json, "scenes/six.json", Orvel::LoadMode::Single, Pieces(2));
        build->Step();
        build->Step();
        ASSERT_GT(scene().ObjectCount(), before) << "half the file is built";
        switch (c.end)
        {
        case End::Abandoned:
            build->Abandon();
            EXPECT_EQ(build->GetStatus(), Orvel::SceneBuild::Status::Ended);
            EXPECT_FALSE(build->Apply());
            break;
        case End::Destroyed:
            // Dropping the build without calling Abandon must clean up just the same.
            build.reset();
            break;
        case End::BadObjectLater:
            EXPECT_EQ(build->Step(), Orvel::SceneBuild::Status::Failed);
            EXPECT_FALSE(build->Apply());
            break;
        case End::ObjectDestroyedMeanwhile:
            // Obj1 was made by the first step. FindRoot sees staged roots while Find does not, so
            // this is the way to reach one from outside the build.
            scene().DestroyImmediate(scene().FindRoot("Obj1")); // roots are found while staged
            // The test leaves open which step notices the loss; it asks only that the build ends
            // as Failed, not Built.
            while (build->Step() == Orvel::SceneBuild::Status::Building)
            {
            }
            EXPECT_EQ(build->GetStatus(), Orvel::SceneBuild::Status::Failed);
            break;
        }
        Step();
        EXPECT_EQ(scene().ObjectCount(), before);
        EXPECT_EQ(scene().FindRoot("Obj0"), nullptr);
        EXPECT_TRUE(g_wakes.empty()) << "no hook of a staged object ran";
        EXPECT_EQ(log.Count(Orvel::LogType::Error), c.errors) << log.Dump();
    }
}

TEST_F(SceneBuildTest, ADocumentThatIsNotASceneIsRefusedWithOneLine)
{
    KfTest::LogCapture log;
    // Three wrong shapes: an array at the top, "objects" that is not an array, and no "objects" at
    // all. Begin returns null for each, so no build exists that would need ending.
    for (const char* text : {R"([1, 2])", R"({"objects": {}})", R"({"things": []})"})
        EXPECT_EQ(Orvel::SceneBuild::Begin(scene(), nlohmann::json::parse(text), "scenes/bad.json",
                                           Orvel::LoadMode::Single),
                  nullptr)
            << text;
    // One error per document, and each names the file it came from.
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 3);
    EXPECT_EQ(log.Count("scenes/bad.json"), 3);
}

TEST_F(SceneBuildTest, AnEmptyFileIsBuiltInOneStep)
{
    auto build = Orvel::SceneBuild::Begin(scene(), {{"objects", nlohmann::json::array()}},
                                          "scenes/empty.json", Orvel::LoadMode::Additive, Pieces(1));
    EXPECT_EQ(build->Progress(), 0.0f);
    // With no objects, setting the fields is the one piece left, so a single step takes the
    // progress from 0 to 1.
    EXPECT_EQ(build->Step(), Orvel::SceneBuild::Status::Built);
    EXPECT_EQ(build->Progress(), 1.0f);
    EXPECT_TRUE(build->Apply());
}
} // namespace

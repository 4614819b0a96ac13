// The scene-loading start-up service: it loads its scene beside the boot objects, and a
// scene that cannot be loaded stops the run with the engine's load-failure exit code.

#include "tests/startup/StartupFixture.h"
#include "tests/support/LogCapture.h"

#include "engine/runtime/Engine.h"

namespace startup_test
{
namespace
{
class StartupServicesTest : public StartupFixture
{
protected:
    void LoadBoot(const std::string& sceneName)
    {
        Write("scenes/list.json",
              R"({"scenes": {"next": "scenes/next.json", "missing": "scenes/missing.json"}})");
        Load(R"({"objects": [{"name": "Boot", "children": [
                 {"name": "02 Scene", "components": [
                   {"type": "SceneLoader", "levelName": ")" +
             sceneName + R"(", "loadAdditively": true},
                   {"type": "InitialisationProxy", "_targetScript": "Boot/02 Scene"}]}]}]})");
    }
};

TEST_F(StartupServicesTest, TheSceneLoadsBesideTheBootObjectsAndTheRunGoesOn)
{
    Write("scenes/next.json", R"({"objects": [{"name": "Loaded"}]})");
    LoadBoot("next");
    KfTest::LogCapture log;
    Step(6);
    EXPECT_NE(scene().FindRoot("Loaded"), nullptr);
    EXPECT_NE(scene().FindRoot("Boot"), nullptr);
    EXPECT_FALSE(engine().QuitRequested());
    EXPECT_EQ(engine().ExitCode(), Orvel::Engine::EXIT_OK);
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 0) << log.Dump();
}

TEST_F(StartupServicesTest, ASceneThatCannotBeLoadedStopsTheRunWithTheLoadFailureCode)
{
    LoadBoot("missing");
    KfTest::LogCapture log;
    Step(6);
    EXPECT_TRUE(engine().QuitRequested());
    EXPECT_EQ(engine().ExitCode(), Orvel::Engine::EXIT_LOAD_FAILED);
    EXPECT_EQ(log.Count("[SceneLoader] Cannot load 'missing'"), 1) << log.Dump();
    // A later, ordinary stop does not hide the failure.
    engine().Quit();
    EXPECT_EQ(engine().ExitCode(), Orvel::Engine::EXIT_LOAD_FAILED);
}
} // namespace
} // namespace startup_test

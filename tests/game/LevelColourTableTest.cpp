// The level colours come from the configuration table when it is loaded, through the start-up loader.

#include "tests/game/LevelSceneFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include "engine/platform/Paths.h"
#include "engine/render/MeshRenderer.h"
#include "startup/InitialisationFacade.h"
#include "startup/JsonLoader.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace
{
class LevelColourTableTest : public KfTest::LevelSceneFixture
{
protected:
    LevelColourTableTest()
    {
        JsonLoader::DisposeAll();
        InitialisationFacade::ResetForNewRun();
        std::filesystem::create_directories(_shipped / "config");
        Orvel::Paths::Configure({_device.Path(), _shipped.Path(), ""});
    }
    ~LevelColourTableTest() override
    {
        JsonLoader::DisposeAll();
        InitialisationFacade::ResetForNewRun();
        Orvel::Paths::Configure({});
    }

    /// Loads a start-up scene whose configuration loader reads the level colour table, and runs frames
    /// until it is ready; false when the scene did not load or the loader did not finish.
    bool RunConfigLoader()
    {
        if (!scene().LoadJson(nlohmann::json::parse(R"({"objects":[
            {"name":"StartUp","components":[{"type":"InitialisationFacade"}]},
            {"name":"Config","components":[{"type":"JsonLoader","json":[{"name":"config/level_colours"}]}]}]})"),
                              "boot.json", Orvel::LoadMode::Additive))
            return false;
        auto* loader = scene().Find("Config")->GetComponent<JsonLoader>();
        for (int i = 0; i < 2000 && !loader->Ready(); ++i)
        {
            Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return loader->Ready();
    }

    /// Runs the start-up loader over a shipped table text, then loads the level scene.
    void LoadWithTable(const std::string& tableText)
    {
        std::ofstream(_shipped / "config/level_colours.txt") << tableText;
        ASSERT_TRUE(RunConfigLoader());
        LoadLevels({"ABC"});
    }

    glm::vec4 FirstZoneColour()
    {
        Orvel::GameObject* zone = levels()->_pActiveZoneObjects().front().Get();
        return zone->transform()
            .FindChild("Floor")
            ->gameObject()
            .GetComponent<Orvel::MeshRenderer>()
            ->DrawMaterial()
            .Color();
    }

    KfTest::TempFolder _device;
    KfTest::TempFolder _shipped;
};

TEST_F(LevelColourTableTest, TableColoursReplaceTheScenesColours)
{
    LoadWithTable(R"({"colours":[[0.25, 0.5, 0.75], [0, 0, 0, 0.5]]})");
    EXPECT_EQ(FirstZoneColour(), glm::vec4(0.25f, 0.5f, 0.75f, 1.0f));
}

TEST_F(LevelColourTableTest, MalformedTableKeepsTheScenesColours)
{
    KfTest::LogCapture log;
    LoadWithTable(R"({"colours":[[0.25, 0.5, 0.75], [1, "red", 0]]})");
    EXPECT_EQ(FirstZoneColour(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(log.Count("[LevelManager] The table 'config/level_colours' needs \"colours\""), 1)
        << log.Dump();
}

TEST_F(LevelColourTableTest, ShippedTableIsWellFormed)
{
    Orvel::Paths::Configure({_device.Path(), "", ""}); // the game's own assets folder
    KfTest::LogCapture log;
    ASSERT_TRUE(RunConfigLoader()) << log.Dump();
    const nlohmann::json* table = JsonLoader::data(LevelManager::LEVEL_COLOURS_TABLE);
    ASSERT_NE(table, nullptr) << log.Dump();
    EXPECT_GE((*table)["colours"].size(), 3u);
    EXPECT_EQ(log.Count(Orvel::LogType::Warning) + log.Count(Orvel::LogType::Error), 0) << log.Dump();
}

} // namespace

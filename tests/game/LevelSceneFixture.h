#pragma once
// A game scene of the test assets with a level list given by the test: the managers, the heads-up
// display with its progress bar, the title's best-score text, the camera rig, the launch and land points, the
// player ball, and the levels made of the small zone templates A to D (templates/levels/zone_<x>.json).

#include "tests/game/GameSceneFixture.h"

#include "game/LevelManager.h"
#include "game/ProgressManager.h"
#include "game/ScoreManager.h"
#include "game/Screen_HUD.h"
#include "game/ZoneManager.h"

#include "engine/platform/Prefs.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace KfTest
{
class LevelSceneFixture : public GameSceneFixture
{
protected:
    /// Levels as zone letters: {"A", "BC", "D"} is three levels of one, two and one zones.
    using Layout = std::vector<std::string>;

    static nlohmann::json Levels(const Layout& layout)
    {
        nlohmann::json levels = nlohmann::json::array();
        for (const std::string& level : layout)
        {
            nlohmann::json zones = nlohmann::json::array();
            for (char zone : level)
                zones.push_back(std::string("templates/levels/zone_") + static_cast<char>(zone - 'A' + 'a') +
                                ".json");
            levels.push_back({{"_zones", zones}});
        }
        return levels;
    }

    /// The scene's JSON for a level list (before it is loaded, so a test can change it).
    static nlohmann::json SceneJson(const Layout& layout)
    {
        using nlohmann::json;
        return json{
            {"objects", json::array({
                            {{"name", "GameManager"},
                             {"components",
                              {{{"type", "GameManager"},
                                {"_arrow", "Arrow"},
                                {"_arrowLine", "Arrow"},
                                {"_cameraRig", "CameraRig"},
                                {"_playerBall", "PlayerBall"},
                                {"_ballPrefab", "templates/ball.json"},
                                {"_pickEffect", "templates/effect.json"},
                                {"_kingDeathEffect", "templates/effect.json"},
                                {"_ballDeathEffect", "templates/effect.json"},
                                {"_explosiveBallEffect", "templates/effect.json"}}}}},
                            {{"name", "InputManager"}, {"components", {{{"type", "InputManager"}}}}},
                            {{"name", "SoundManager"}, {"components", {{{"type", "SoundManager"}}}}},
                            {{"name", "Title"},
                             {"components", {{{"type", "Screen_Title"}, {"_bestScoreText", "Title/Best"}}}},
                             {"children", {{{"name", "Best"}, {"components", {{{"type", "Text"}}}}}}}},
                            {{"name", "HUD"},
                             {"components",
                              {{{"type", "Screen_HUD"},
                                {"_scoreText", "HUD/Score"},
                                {"_zoneComplete", "HUD/ZoneComplete"},
                                {"_levelComplete", "HUD/LevelComplete"}},
                               {{"type", "ProgressManager"},
                                {"_levelUIPrefab", "templates/levels/level_ui.json"},
                                {"_zoneUIPrefab", "templates/levels/zone_ui.json"},
                                {"_barContainer", "HUD/Bar"}}}},
                             {"children",
                              {{{"name", "Bar"}},
                               {{"name", "Score"}, {"components", {{{"type", "Text"}}}}},
                               {{"name", "ZoneComplete"}},
                               {{"name", "LevelComplete"}}}}},
                            {{"name", "ScoreManager"}, {"components", {{{"type", "ScoreManager"}}}}},
                            {{"name", "LevelManager"},
                             {"components",
                              {{{"type", "LevelManager"},
                                {"_launchPoint", "LaunchPoint"},
                                {"_landPoint", "LandPoint"},
                                {"_levels", Levels(layout)},
                                {"_levelColours", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
                                {"_buildingPrefabs", {"templates/levels/building.json"}}}}}},
                            {{"name", "CameraRig"},
                             {"position", {0, 1, -332.7}},
                             {"components", {{{"type", "CameraFollower"}}}},
                             {"children",
                              {{{"name", "Main Camera"},
                                {"tag", "MainCamera"},
                                {"position", {0, 7, -10}},
                                {"components", {{{"type", "Camera"}}}}}}}},
                            {{"name", "Arrow"}, {"components", {{{"type", "LineRenderer"}}}}},
                            {{"name", "LaunchPoint"}, {"position", {0, 0.75, -40}}},
                            {{"name", "LandPoint"}, {"position", {0, 0.75, 287.3}}},
                            {{"template", "templates/ball.json"},
                             {"name", "PlayerBall"},
                             {"position", {0, 0.75, -332.7}}},
                        })}};
    }

    /// Loads the scene and runs the start of the first frame (the level manager spawns its zones).
    void LoadLevels(const Layout& layout) { LoadSceneJson(SceneJson(layout)); }

    void LoadSceneJson(const nlohmann::json& json)
    {
        ASSERT_TRUE(scene().LoadJson(json, "levels.json"));
        ASSERT_NE(game(), nullptr);
        ASSERT_NE(levels(), nullptr);
        RecordSounds();
        scene().RunFirstActives();
    }

    ProgressManager* progress() const { return Screen_HUD::_pInstance()->_pProgressManager(); }
    ScoreManager* score() const { return ScoreManager::_pInstance(); }

    /// Names of the active zones, oldest first ("ZoneA", ...).
    std::vector<std::string> ActiveZoneNames() const
    {
        std::vector<std::string> names;
        for (const auto& zone : levels()->_pActiveZoneObjects())
            if (zone)
                names.push_back(zone->Name());
        return names;
    }

    /// The z of each active zone, oldest first.
    std::vector<float> ActiveZoneZs() const
    {
        std::vector<float> zs;
        for (const auto& zone : levels()->_pActiveZoneObjects())
            if (zone)
                zs.push_back(zone->transform().Position().z);
        return zs;
    }
};
} // namespace KfTest

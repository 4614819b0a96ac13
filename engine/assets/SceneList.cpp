/*
 * Looks up a scene's asset path in a JSON list. PathOf reads the list through AssetPaths and logs
 * one line on failure; PathIn does the checking on text alone and only fills err. The text is read
 * and parsed again on each call, so no state is kept between calls.
 */
#include "engine/assets/SceneList.h"

#include "engine/assets/AssetPaths.h"
#include "engine/assets/SceneBundle.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

namespace Orvel
{
std::optional<std::string> SceneList::PathIn(std::string_view listText, std::string_view sceneName,
                                             std::string& err)
{
    if (!SceneBundle::IsSafeSceneName(sceneName))
    {
        err = "refused scene name '" + std::string(sceneName) + "'";
        return std::nullopt;
    }
    const nlohmann::json json = nlohmann::json::parse(listText.begin(), listText.end(), nullptr, false);
    // The order matters: indexing a const JSON object with an absent key is undefined, so contains
    // must pass before json["scenes"] is read.
    if (json.is_discarded() || !json.is_object() || !json.contains("scenes") || !json["scenes"].is_object())
    {
        err = std::string(LIST_PATH) + ": a scene list is an object with a \"scenes\" object";
        return std::nullopt;
    }
    const nlohmann::json& scenes = json["scenes"];
    auto it = scenes.find(std::string(sceneName));
    // An entry that is not a string, such as "game": 5, gets the same error as an absent one.
    if (it == scenes.end() || !it->is_string())
    {
        err = "scene '" + std::string(sceneName) + "' is not in " + LIST_PATH;
        return std::nullopt;
    }
    return it->get<std::string>();
}

std::optional<std::string> SceneList::PathOf(std::string_view sceneName)
{
    std::string err;
    std::optional<std::string> path;
    if (const auto text = AssetPaths::ReadText(LIST_PATH))
        path = PathIn(*text, sceneName, err);
    else
        err = std::string(LIST_PATH) + " cannot be read";
    if (!path)
        LogError(std::string(LOG_TAG) + err);
    return path;
}
} // namespace Orvel

#pragma once
// The build's scene list: the scenes a build ships, by name, read from "scenes/list.json" in the assets
// folder ({"scenes": {"game": "scenes/game.json", ...}}). Only names in the list can be loaded by name.

#include <optional>
#include <string>
#include <string_view>

namespace Orvel
{
class SceneList
{
public:
    static constexpr const char* LOG_TAG = "[SceneList] ";
    static constexpr const char* LIST_PATH = "scenes/list.json";

    /// The asset path of a listed scene; nothing (with one error line) for an unsafe or unlisted name or
    /// a list that cannot be read.
    static std::optional<std::string> PathOf(std::string_view sceneName);
    /// Reads a list document's text; the asset path for the name, else nothing with err set.
    static std::optional<std::string> PathIn(std::string_view listText, std::string_view sceneName,
                                             std::string& err);
};
} // namespace Orvel

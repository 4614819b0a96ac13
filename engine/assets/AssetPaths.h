#pragma once
// Where the installed assets are, and reading them by asset path (a relative path below the assets
// folder, "scenes/game.json"). Paths that would leave the assets folder are refused.

#include <optional>
#include <string>

namespace Orvel
{
class AssetPaths
{
public:
    /// The assets folder (default: the source tree's assets/).
    static const std::string& Root();
    static void SetRoot(std::string folder);
    /// The full path of an asset path, or nothing for an absolute path or one with "..".
    static std::optional<std::string> Resolve(const std::string& assetPath);
    /// The file's text, or nothing with one error line.
    static std::optional<std::string> ReadText(const std::string& assetPath);
    static bool Exists(const std::string& assetPath);
};
} // namespace Orvel

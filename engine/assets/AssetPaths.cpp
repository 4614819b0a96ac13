/*
 * Maps relative asset paths onto one process-wide root folder, which both the existence test and
 * the text read reach through Resolve, so its refusals hold for them too.
 */
#include "engine/assets/AssetPaths.h"

#include "engine/core/Log.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Orvel
{
namespace
{
#ifdef KF_SOURCE_ASSETS_DIR
std::string g_root = KF_SOURCE_ASSETS_DIR;
#else
std::string g_root = "assets";
#endif
} // namespace

const std::string& AssetPaths::Root()
{
    return g_root;
}
void AssetPaths::SetRoot(std::string folder)
{
    g_root = std::move(folder);
}

std::optional<std::string> AssetPaths::Resolve(const std::string& assetPath)
{
    const std::filesystem::path p(assetPath);
    // Joining an absolute path with operator/ would drop the root altogether, so it has to be
    // refused before the join.
    if (assetPath.empty() || p.is_absolute())
        return std::nullopt;
    // Compares whole path parts: "a/../b" is refused, while "a..b/c.txt" passes.
    for (const auto& part : p)
        if (part == "..")
            return std::nullopt;
    return (std::filesystem::path(g_root) / p).string();
}

bool AssetPaths::Exists(const std::string& assetPath)
{
    const auto full = Resolve(assetPath);
    std::error_code ec;
    // The error_code overload makes a file system error count as "does not exist" instead of
    // throwing.
    return full && std::filesystem::is_regular_file(*full, ec);
}

std::optional<std::string> AssetPaths::ReadText(const std::string& assetPath)
{
    const auto full = Resolve(assetPath);
    if (!full)
    {
        LogError("Assets: '" + assetPath + "' is not a path inside the assets folder");
        return std::nullopt;
    }
    std::ifstream in(*full, std::ios::binary);
    if (!in)
    {
        LogError("Assets: cannot open '" + *full + "'");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace Orvel

/*
 * Answers where the platform's folders are, from one shared Settings value guarded by one mutex.
 * Configure replaces that value; each getter returns its configured field or works out a default
 * on every call, so defaults are never stored. The application data default is built on
 * StreamingAssets, and so follows a configured streaming assets folder.
 */
#include "engine/platform/Paths.h"

#include "engine/core/Log.h"
#include "engine/platform/ProductIdentity.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#ifndef KF_SOURCE_ASSETS_DIR
// Used when the build defines no folder; being relative, it depends on the working directory.
#define KF_SOURCE_ASSETS_DIR "assets"
#endif

namespace Orvel
{
namespace
{
std::mutex& SettingsMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Hands out a reference to the shared value, so callers hold SettingsMutex for as long as they use
// it.
Paths::Settings& CurrentSettings()
{
    static Paths::Settings settings;
    return settings;
}

std::string WithoutTrailingSlash(std::string path)
{
    // Stops at one character so that the root folder "/" does not become an empty text, which
    // would mean "use the default".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string DefaultPersistentData()
{
    const std::string name = ProductIdentity::Current().dataFolderName;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') // the base directory rules ignore relative values
        return Paths::Join(xdg, name);
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return Paths::Join(Paths::Join(home, ".local/share"), name);
    return "./" + name + "-data";
}
} // namespace

void Paths::Configure(const Settings& settings)
{
    std::lock_guard lock(SettingsMutex());
    CurrentSettings() = {WithoutTrailingSlash(settings.persistentData),
                         WithoutTrailingSlash(settings.streamingAssets),
                         WithoutTrailingSlash(settings.applicationData)};
}

std::string Paths::PersistentData()
{
    {
        std::lock_guard lock(SettingsMutex());
        if (!CurrentSettings().persistentData.empty())
            return CurrentSettings().persistentData;
    }
    return WithoutTrailingSlash(DefaultPersistentData());
}

std::string Paths::StreamingAssets()
{
    std::lock_guard lock(SettingsMutex());
    if (!CurrentSettings().streamingAssets.empty())
        return CurrentSettings().streamingAssets;
    return WithoutTrailingSlash(KF_SOURCE_ASSETS_DIR);
}

std::string Paths::ApplicationData()
{
    {
        // The lock ends with this block because StreamingAssets takes the same non-recursive
        // mutex; calling it with the lock held would deadlock.
        std::lock_guard lock(SettingsMutex());
        if (!CurrentSettings().applicationData.empty())
            return CurrentSettings().applicationData;
    }
    // "/opt/game/assets" gives "/opt/game"; a bare "assets" has no parent, so the current folder
    // "." stands in.
    const std::string parent = std::filesystem::path(StreamingAssets()).parent_path().string();
    return parent.empty() ? std::string(".") : parent;
}

bool Paths::EnsurePersistentData()
{
    const std::string dir = PersistentData();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The error code is tested rather than the returned bool, which is also false when the folder
    // already exists.
    if (ec)
    {
        LogError("[Paths] Failed to create the persistent data folder [" + dir + "]: " + ec.message());
        return false;
    }
    return true;
}

std::string Paths::Join(const std::string& a, const std::string& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    const bool aSlash = a.back() == '/';
    const bool bSlash = b.front() == '/';
    // Drops one of the two slashes: "a/" and "/b" give "a/b".
    if (aSlash && bSlash)
        return a + b.substr(1);
    if (aSlash || bSlash)
        return a + b;
    return a + "/" + b;
}

} // namespace Orvel

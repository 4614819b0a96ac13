/*
 * Keeps one process-wide table of shared materials, filled from JSON files on demand. Lookups,
 * listing and adding take the library's lock and call EnsureLoaded before they touch the table, so
 * the folder is read by whichever call comes first. Materials put in through Add share that table
 * with those from files, and a reread drops both kinds. Default stands apart from the table.
 */
#include "engine/render/Materials.h"

#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>

namespace Orvel
{
namespace
{
struct Library
{
    std::mutex mutex;
    bool loaded = false;
    std::string root;
    // Ordered, so Names() comes out sorted; std::less<> lets find take a string_view without
    // building a string.
    std::map<std::string, std::shared_ptr<Material>, std::less<>> byName;
};

Library& Lib()
{
    static Library library;
    return library;
}

void LoadFolder(Library& lib)
{
    lib.byName.clear();
    // Set before the folder is checked, so a missing folder counts as read and is not tried again
    // on each lookup.
    lib.loaded = true;
    lib.root = AssetPaths::Root();
    const auto folder = AssetPaths::Resolve("materials");
    std::error_code ec;
    if (!folder || !std::filesystem::is_directory(*folder, ec))
        return;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(*folder, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json")
            files.push_back(entry.path());
    // Directory order is unspecified; sorting makes the last path win whenever two files share a
    // name.
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
    {
        const std::string assetPath = "materials/" + file.filename().string();
        const auto text = AssetPaths::ReadText(assetPath);
        if (!text)
            continue;
        const auto json = nlohmann::json::parse(*text, nullptr, false);
        std::string err = "not valid JSON";
        std::shared_ptr<Material> material =
            json.is_discarded() ? nullptr : Material::FromJson(json, file.stem().string(), err);
        if (!material)
        {
            LogError("Materials: '" + assetPath + "': " + err);
            continue;
        }
        if (lib.byName.count(material->Name()))
            LogWarning("Materials: '" + assetPath + "' replaces another material named '" + material->Name() +
                       "'");
        // The cast moves nothing by itself: Name() is read for the key before the assignment
        // empties the pointer.
        lib.byName[material->Name()] = std::move(material);
    }
}

/// Reads the folder when it was never read or the assets folder has changed since. Caller holds the lock.
void EnsureLoaded(Library& lib)
{
    if (!lib.loaded || lib.root != AssetPaths::Root())
        LoadFolder(lib);
}
} // namespace

std::shared_ptr<Material> Materials::TryFind(std::string_view name)
{
    auto& lib = Lib();
    std::lock_guard lock(lib.mutex);
    EnsureLoaded(lib);
    const auto it = lib.byName.find(name);
    return it == lib.byName.end() ? nullptr : it->second;
}

std::shared_ptr<Material> Materials::Find(std::string_view name)
{
    auto material = TryFind(name);
    if (!material)
        LogError("Materials: no material named '" + std::string(name) + "' in " + AssetPaths::Root() +
                 "/materials");
    return material;
}

void Materials::Add(std::shared_ptr<Material> material)
{
    if (!material)
        return;
    auto& lib = Lib();
    std::lock_guard lock(lib.mutex);
    // Loading must come first, or the next lookup would read the folder and clear the added
    // material.
    EnsureLoaded(lib);
    lib.byName[material->Name()] = std::move(material);
}

std::vector<std::string> Materials::Names()
{
    auto& lib = Lib();
    std::lock_guard lock(lib.mutex);
    EnsureLoaded(lib);
    std::vector<std::string> names;
    for (const auto& [name, material] : lib.byName)
        names.push_back(name);
    return names;
}

std::shared_ptr<Material> Materials::Default()
{
    // Built on first use and untouched by ClearCache, so callers keep getting the same object.
    static const std::shared_ptr<Material> material = std::make_shared<Material>("Default");
    return material;
}

void Materials::ClearCache()
{
    auto& lib = Lib();
    std::lock_guard lock(lib.mutex);
    lib.byName.clear();
    lib.loaded = false;
}

} // namespace Orvel

/*
 * Looks up service keys by back-end and name in a JSON file that is read once, on the first
 * lookup, and then kept in memory. The path and the parsed content live in one function-local
 * static, so choosing another path also discards the content, and the next lookup reads the new
 * file. A lookup that finds nothing usable gives an empty string.
 */
#include "services/analytics/AnalyticsKeys.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace KorvaEngine::Analytics
{
namespace
{
struct ServiceKeyFile
{
    std::string path;
    std::optional<nlohmann::json> keys; // read on first use
};

ServiceKeyFile& ServiceKeys()
{
    static ServiceKeyFile file;
    return file;
}

const nlohmann::json& LoadedServiceKeys()
{
    ServiceKeyFile& file = ServiceKeys();
    if (file.keys)
        return *file.keys;
    // Stored before reading, so a missing or malformed file leaves an empty object behind and is
    // not read again on the next lookup.
    file.keys = nlohmann::json::object();
    const std::string path = AnalyticsKeys::FilePath();
    if (!Orvel::Files::Exists(path))
        return *file.keys;
    const auto text = Orvel::Files::ReadText(path);
    // Parsing without exceptions gives a discarded value on bad JSON, and failed reading gives
    // null; neither is an object, so both reach the warning.
    nlohmann::json parsed = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!parsed.is_object())
    {
        Orvel::LogWarning(std::string(AnalyticsKeys::LOG_TAG) + "'" + path +
                          "' is not a JSON object of service keys; every key is empty");
        return *file.keys;
    }
    file.keys = std::move(parsed);
    return *file.keys;
}
} // namespace

std::string AnalyticsKeys::FilePath()
{
    const ServiceKeyFile& file = ServiceKeys();
    return file.path.empty() ? Orvel::Paths::Join(Orvel::Paths::PersistentData(), FILE_NAME) : file.path;
}

void AnalyticsKeys::SetFilePath(std::string path)
{
    ServiceKeys() = ServiceKeyFile{std::move(path), std::nullopt};
}

std::string AnalyticsKeys::Get(std::string_view system, std::string_view name)
{
    const nlohmann::json& keys = LoadedServiceKeys();
    const auto entry = keys.find(std::string(system));
    if (entry == keys.end() || !entry->is_object())
        return {};
    const auto key = entry->find(std::string(name));
    if (key == entry->end())
        return {};
    // A number such as 123 is reported, while an absent entry stays silent.
    if (!key->is_string())
    {
        Orvel::LogWarning(std::string(LOG_TAG) + std::string(system) + "." + std::string(name) +
                          " in the service keys is not a text; it is left empty");
        return {};
    }
    return key->get<std::string>();
}
} // namespace KorvaEngine::Analytics

/*
 * Reads a bundle of named scenes, with optional templates, from one JSON object and refuses the
 * whole bundle at the first fault. Parse leads to FromJson, which logs the message that
 * FromJsonQuiet returns. Scenes are checked for their outer shape and kept as JSON, while
 * templates are compiled at once and held by the bundle. InstallTemplates is a separate step that
 * hands those templates to the template cache.
 */
#include "engine/assets/SceneBundle.h"

#include "engine/assets/TemplateScope.h"
#include "engine/core/Log.h"

namespace Orvel
{
namespace
{
// Template paths follow the assets folder's rules: relative, forward slashes, no "..".
bool IsSafeBundleTemplatePath(std::string_view path)
{
    // Looks for ".." anywhere in the text, so "a..b" is refused as well; ':' rules out drive
    // prefixes such as "C:".
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find("..") != std::string_view::npos || path.find(':') != std::string_view::npos)
        return false;
    for (char c : path)
        if (static_cast<unsigned char>(c) < 0x20)
            return false;
    return true;
}
} // namespace

// Stricter than the template path rule, since a scene name is a single part: "forest" passes and
// "maps/forest" does not.
bool SceneBundle::IsSafeSceneName(std::string_view name)
{
    if (name.empty() || name.find('/') != std::string_view::npos ||
        name.find('\\') != std::string_view::npos || name.find("..") != std::string_view::npos)
        return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == ':')
            return false;
    return true;
}

std::optional<SceneBundle> SceneBundle::Parse(std::string_view text, const std::string& source)
{
    // The last argument turns exceptions off; bad text then gives a discarded value, tested next.
    const nlohmann::json json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded())
    {
        LogError(std::string(LOG_TAG) + source + ": not valid JSON");
        return std::nullopt;
    }
    return FromJson(json, source);
}

std::optional<SceneBundle> SceneBundle::FromJson(const nlohmann::json& json, const std::string& source)
{
    std::string err;
    auto bundle = FromJsonQuiet(json, source, err);
    if (!bundle)
        LogError(std::string(LOG_TAG) + source + ": " + err);
    return bundle;
}

std::optional<SceneBundle> SceneBundle::FromJsonQuiet(const nlohmann::json& json, const std::string& source,
                                                      std::string& err)
{
    if (!json.is_object() || !json.contains("scenes") || !json["scenes"].is_object())
    {
        err = "a scene bundle is an object with a \"scenes\" object";
        return std::nullopt;
    }
    // A misspelt entry such as "template" becomes an error instead of being silently ignored.
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.key() != "scenes" && it.key() != "templates")
        {
            err = "unknown bundle entry '" + it.key() + "'";
            return std::nullopt;
        }
    SceneBundle bundle;
    bundle._source = source;
    for (auto it = json["scenes"].begin(); it != json["scenes"].end(); ++it)
    {
        if (!IsSafeSceneName(it.key()))
        {
            err = "refused scene name '" + it.key() + "'";
            return std::nullopt;
        }
        const nlohmann::json& scene = it.value();
        if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
        {
            err = "scene '" + it.key() + "' is not an object with an \"objects\" array";
            return std::nullopt;
        }
        // Copies the scene, so the bundle does not depend on the caller's JSON. Its objects are
        // not compiled here, so faults inside them are not found yet.
        bundle._scenes.emplace(it.key(), scene);
    }
    if (json.contains("templates"))
    {
        const nlohmann::json& templates = json["templates"];
        if (!templates.is_object())
        {
            err = "\"templates\" is not an object";
            return std::nullopt;
        }
        // Holds pointers into the caller's JSON, which outlives this map and the scope made from
        // it.
        std::map<std::string, const nlohmann::json*> sources;
        for (auto it = templates.begin(); it != templates.end(); ++it)
        {
            if (!IsSafeBundleTemplatePath(it.key()))
            {
                err = "refused template path '" + it.key() + "'";
                return std::nullopt;
            }
            sources.emplace(it.key(), &it.value());
        }
        // The bundle's templates may name one another: while they compile, a path of the bundle is found
        // in the bundle before the build's own templates.
        TemplateScope scope(sources);
        // Goes through the paths in sorted order and asks for each one, so a broken template fails
        // the bundle even if nothing refers to it.
        for (const auto& [path, source] : sources)
        {
            std::string why;
            auto asset = scope.Get(path, why);
            if (!asset)
            {
                err = "template " + why;
                return std::nullopt;
            }
            bundle._templates.push_back(std::move(asset));
        }
    }
    return bundle;
}

const nlohmann::json* SceneBundle::Scene(const std::string& name) const
{
    auto it = _scenes.find(name);
    // Points into the bundle, so it is valid no longer than the bundle itself; an unknown name
    // gives null.
    return it == _scenes.end() ? nullptr : &it->second;
}

std::vector<std::string> SceneBundle::SceneNames() const
{
    std::vector<std::string> names;
    names.reserve(_scenes.size());
    for (const auto& [name, scene] : _scenes)
        names.push_back(name);
    return names;
}

void SceneBundle::InstallTemplates() const
{
    for (const auto& asset : _templates)
        TemplateAsset::AddToCache(asset);
}
} // namespace Orvel

#pragma once
// A scene bundle: one JSON file holding several scenes and the templates they use. Bundles are data
// only (scene and template JSON), never code. A bundle is checked whole when it is read: every scene
// must be an object with an "objects" array under a safe name, and every template must compile; one
// fault refuses the whole bundle with one error line.
//
//   { "scenes": { "arena": { "objects": [ ... ] } },
//     "templates": { "templates/arena/crate.json": { "name": "Crate", ... } } }

#include "engine/assets/Template.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvel
{
class SceneBundle
{
public:
    static constexpr const char* LOG_TAG = "[SceneBundle] ";

    /// A scene name is one plain word: not empty, no "/", "\\" or "..", no control characters.
    static bool IsSafeSceneName(std::string_view name);

    /// Reads a bundle from its text; nothing (with one error line naming source) when it is refused.
    static std::optional<SceneBundle> Parse(std::string_view text, const std::string& source);
    /// Reads a bundle from a parsed document; nothing (with one error line naming source) when refused.
    static std::optional<SceneBundle> FromJson(const nlohmann::json& json, const std::string& source);
    /// As FromJson, reporting the reason in err instead of logging.
    static std::optional<SceneBundle> FromJsonQuiet(const nlohmann::json& json, const std::string& source,
                                                    std::string& err);

    const std::string& Source() const { return _source; }
    bool HasScene(const std::string& name) const { return _scenes.count(name) != 0; }
    /// The scene's JSON, or null when the bundle has no scene of that name.
    const nlohmann::json* Scene(const std::string& name) const;
    /// Scene names in order.
    std::vector<std::string> SceneNames() const;
    std::size_t TemplateCount() const { return _templates.size(); }
    /// Makes the bundle's templates loadable by their paths (so its scenes can name them).
    void InstallTemplates() const;

private:
    std::string _source;
    std::map<std::string, nlohmann::json> _scenes;
    std::vector<std::shared_ptr<const TemplateAsset>> _templates;
};
} // namespace Orvel

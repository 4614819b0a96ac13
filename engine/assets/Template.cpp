/*
 * Turns template JSON into shared, immutable assets and finds them by path. A lookup tries the
 * innermost TemplateScope holding the path, then the process-wide cache, then the assets folder;
 * the file route and AddToCache are what fill the cache. The quiet functions put the reason in
 * err, and the loud ones wrap the same work and log it. TemplateRef fields go through the same
 * lookup when decoded, so a template named in a field is loaded while the field is read.
 */
#include "engine/assets/Template.h"

#include "engine/assets/AssetPaths.h"
#include "engine/assets/TemplateScope.h"
#include "engine/core/Log.h"

#include <map>

namespace Orvel
{
namespace
{
std::map<std::string, std::shared_ptr<const TemplateAsset>>& Cache()
{
    static std::map<std::string, std::shared_ptr<const TemplateAsset>> cache;
    return cache;
}

// Accepts two shapes: {"name": "Crate"} is itself the root, while {"objects": [{...}]} is
// unwrapped to its one element. An "objects" array of zero or two elements is refused. The name
// becomes the asset's Path().
std::shared_ptr<const TemplateAsset> Compile(const nlohmann::json& json, const std::string& name,
                                             std::string& err, int depth)
{
    const nlohmann::json* root = &json;
    if (json.is_object() && json.contains("objects"))
    {
        if (!json["objects"].is_array() || json["objects"].size() != 1)
        {
            err = "a template holds exactly one root object";
            return nullptr;
        }
        root = &json["objects"][0];
    }
    ObjectSpec desc;
    if (!CompileObjectSpec(*root, "", desc, err, depth))
        return nullptr;
    return std::make_shared<const TemplateAsset>(name, std::move(desc));
}
} // namespace

const std::string& TemplateRef::Path() const
{
    // Path() returns a reference, so an empty ref needs a string that outlives the call.
    static const std::string kNone;
    return asset ? asset->Path() : kNone;
}

std::shared_ptr<const TemplateAsset> TemplateAsset::LoadQuiet(const std::string& assetPath, std::string& err,
                                                              int depth)
{
    // The scope's answer is final, even when it is null: a template that fails to compile there
    // does not fall back to a cached or stored one of the same path. Scope results are not put in
    // the cache here.
    if (TemplateScope* scope = TemplateScope::Holding(assetPath))
        return scope->Get(assetPath, err, depth);
    auto& cache = Cache();
    if (auto it = cache.find(assetPath); it != cache.end())
        return it->second;
    if (!AssetPaths::Exists(assetPath))
    {
        err = "template '" + assetPath + "' not found in the assets folder";
        return nullptr;
    }
    const auto text = AssetPaths::ReadText(assetPath);
    if (!text)
    {
        err = "template '" + assetPath + "' cannot be read";
        return nullptr;
    }
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded())
    {
        err = "template '" + assetPath + "' is not valid JSON";
        return nullptr;
    }
    std::string why;
    auto asset = Compile(json, assetPath, why, depth);
    if (!asset)
    {
        err = assetPath + ": " + why;
        return nullptr;
    }
    // Reached on success only, so a path that failed is read and compiled afresh next time.
    cache[assetPath] = asset;
    return asset;
}

std::shared_ptr<const TemplateAsset> TemplateAsset::Load(const std::string& assetPath)
{
    std::string err;
    auto asset = LoadQuiet(assetPath, err);
    if (!asset)
        LogError("Template: " + err);
    return asset;
}

std::shared_ptr<const TemplateAsset> TemplateAsset::FromJson(const nlohmann::json& json,
                                                             const std::string& name)
{
    std::string err;
    auto asset = Compile(json, name, err, 0);
    if (!asset)
        LogError("Template: " + name + ": " + err);
    return asset;
}

std::size_t TemplateAsset::ReleaseUnused()
{
    // A count of 1 means the cache's own pointer is the last owner. The pass runs in path order,
    // so a template owned by another cached one goes in the same pass only if its owner was erased
    // before it.
    return std::erase_if(Cache(), [](const auto& entry) { return entry.second.use_count() == 1; });
}

void TemplateAsset::ClearCache()
{
    Cache().clear();
}

std::shared_ptr<const TemplateAsset>
TemplateAsset::FromJsonQuiet(const nlohmann::json& json, const std::string& name, std::string& err, int depth)
{
    std::string why;
    auto asset = Compile(json, name, why, depth);
    if (!asset)
        err = name + ": " + why;
    return asset;
}

void TemplateAsset::AddToCache(std::shared_ptr<const TemplateAsset> asset)
{
    // std::move is only a cast here; the pointer is handed over by the assignment, after Path()
    // has given the key.
    if (asset)
        Cache()[asset->Path()] = std::move(asset);
}

// JSON null is a valid value and clears the ref. On failure out keeps its earlier value and err
// holds the reason.
bool FieldCodec<TemplateRef>::Decode(const nlohmann::json& v, TemplateRef& out, LoadContext&,
                                     std::string& err)
{
    if (v.is_null())
    {
        out = {};
        return true;
    }
    if (!v.is_string())
    {
        err = "expected a template asset path";
        return false;
    }
    auto asset = TemplateAsset::LoadQuiet(v.get<std::string>(), err);
    if (!asset)
        return false;
    out = TemplateRef(asset);
    return true;
}

nlohmann::json FieldCodec<TemplateRef>::Encode(const TemplateRef& v)
{
    // Mirrors Decode: an empty ref becomes null, and a set one becomes its path.
    return v ? nlohmann::json(v.Path()) : nlohmann::json(nullptr);
}

} // namespace Orvel

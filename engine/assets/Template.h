#pragma once
// A template: a stored object tree (with components and field values) that the scene instantiates,
// loaded by asset path from the assets folder and cached. Templates are immutable once loaded.

#include "engine/assets/ObjectSpec.h"
#include "engine/reflect/FieldCodec.h"

#include <memory>
#include <string>

namespace Orvel
{

class TemplateAsset
{
public:
    TemplateAsset(std::string path, ObjectSpec root) : _path(std::move(path)), _root(std::move(root)) {}
    const std::string& Path() const { return _path; }
    const ObjectSpec& Root() const { return _root; }

    /// Loads (or returns the cached) template at an asset path; null with one error line on failure. A
    /// TemplateScope that holds the path is asked first.
    static std::shared_ptr<const TemplateAsset> Load(const std::string& assetPath);
    /// As Load, but reports the reason in err instead of logging (for loaders that log one line).
    static std::shared_ptr<const TemplateAsset> LoadQuiet(const std::string& assetPath, std::string& err,
                                                          int depth = 0);
    /// Compiles a template from JSON held in memory (not cached); null with one error line on failure.
    static std::shared_ptr<const TemplateAsset> FromJson(const nlohmann::json& json, const std::string& name);
    /// Forgets cached templates (their instances are unaffected).
    static void ClearCache();
    /// Forgets the cached templates nothing else holds (no pool or loader); returns how many.
    static std::size_t ReleaseUnused();
    /// As FromJson, but reports the reason in err instead of logging (depth: of the templates naming it).
    static std::shared_ptr<const TemplateAsset>
    FromJsonQuiet(const nlohmann::json& json, const std::string& name, std::string& err, int depth = 0);
    /// Makes a template held in memory loadable by its path (replacing a cached one of that path).
    static void AddToCache(std::shared_ptr<const TemplateAsset> asset);

private:
    std::string _path;
    ObjectSpec _root;
};

/// A field that names a template by asset path ("templates/ball.json").
struct TemplateRef
{
    std::shared_ptr<const TemplateAsset> asset;

    TemplateRef() = default;
    TemplateRef(std::shared_ptr<const TemplateAsset> a) : asset(std::move(a)) {}
    explicit operator bool() const { return asset != nullptr; }
    bool operator==(const TemplateRef& other) const { return asset == other.asset; }
    const std::string& Path() const;
};

template <> struct FieldCodec<TemplateRef>
{
    static std::string Name() { return "template"; }
    static bool Decode(const nlohmann::json& v, TemplateRef& out, LoadContext& context, std::string& err);
    static nlohmann::json Encode(const TemplateRef& v);
};

} // namespace Orvel

#pragma once
// Templates held in memory under their asset paths (a scene bundle's, while it is read) that template
// loading finds before the cache and the assets folder, for as long as the scope lives. Each is compiled
// on first use, so they may name one another in any order; one that comes back to itself through the
// templates it names is refused. Scopes nest (the innermost is asked first). Main thread only.

#include "engine/assets/Template.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace Orvel
{
class TemplateScope
{
public:
    /// The sources are not copied: they must outlive the scope.
    explicit TemplateScope(const std::map<std::string, const nlohmann::json*>& sources);
    ~TemplateScope();
    TemplateScope(const TemplateScope&) = delete;
    TemplateScope& operator=(const TemplateScope&) = delete;

    /// Whether the path is one of this scope's templates.
    bool Has(const std::string& path) const { return _entries.count(path) != 0; }
    /// The compiled template of a path of this scope (compiled now on first use); null with err set when
    /// it does not compile or names itself through other templates.
    std::shared_ptr<const TemplateAsset> Get(const std::string& path, std::string& err, int depth = 0);

    /// The innermost scope that has the path, or null.
    static TemplateScope* Holding(const std::string& path);

private:
    struct Entry
    {
        const nlohmann::json* source = nullptr;
        std::shared_ptr<const TemplateAsset> asset;
        bool compiling = false;
    };

    std::map<std::string, Entry> _entries;
    TemplateScope* _outer = nullptr;
};
} // namespace Orvel

/*
 * Keeps a linked stack of scopes, each mapping paths to JSON that is compiled on demand.
 * TemplateAsset::LoadQuiet asks Holding first, so a template that names another held one comes
 * back into Get while the first is still compiling.
 */
#include "engine/assets/TemplateScope.h"

namespace Orvel
{
namespace
{
TemplateScope* g_innermostTemplateScope = nullptr;
} // namespace

TemplateScope::TemplateScope(const std::map<std::string, const nlohmann::json*>& sources)
    : _outer(g_innermostTemplateScope)
{
    for (const auto& [path, source] : sources)
        _entries[path].source = source;
    // Linked last, so the scope is visible only once its entries are complete.
    g_innermostTemplateScope = this;
}

TemplateScope::~TemplateScope()
{
    // Restoring the outer scope is right only if scopes end in reverse order of creation.
    g_innermostTemplateScope = _outer;
}

TemplateScope* TemplateScope::Holding(const std::string& path)
{
    for (TemplateScope* scope = g_innermostTemplateScope; scope; scope = scope->_outer)
        if (scope->Has(path))
            return scope;
    return nullptr;
}

std::shared_ptr<const TemplateAsset> TemplateScope::Get(const std::string& path, std::string& err, int depth)
{
    auto it = _entries.find(path);
    if (it == _entries.end())
    {
        err = "template '" + path + "' is not held here";
        return nullptr;
    }
    Entry& entry = it->second;
    if (entry.asset)
        return entry.asset;
    // If a names b and b names a, the second request for a arrives with its flag still set and
    // stops here instead of recursing forever.
    if (entry.compiling)
    {
        err = path + ": names itself through the templates it uses";
        return nullptr;
    }
    entry.compiling = true;
    std::string why;
    auto asset = TemplateAsset::FromJsonQuiet(*entry.source, path, why, depth);
    // Entries are never added after construction, so the reference is still good.
    Entry& done = entry;
    // Cleared on failure too, so a later request compiles again rather than reporting a false
    // cycle.
    done.compiling = false;
    if (!asset)
    {
        err = why;
        return nullptr;
    }
    done.asset = asset;
    return asset;
}
} // namespace Orvel

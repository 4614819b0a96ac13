/*
 * Holds one identity behind a mutex: Configure fills it field by field and Current returns a copy,
 * so no reader keeps a reference into data that a later Configure rewrites.
 */
#include "engine/platform/ProductIdentity.h"

#include <mutex>

namespace Orvel
{
namespace
{
std::mutex& IdentityMutex()
{
    static std::mutex mutex;
    return mutex;
}

ProductIdentity& CurrentIdentity()
{
    static ProductIdentity identity;
    return identity;
}
} // namespace

void ProductIdentity::Configure(const ProductIdentity& identity)
{
    // An empty field returns to the built-in default, not to the value configured before.
    const ProductIdentity defaults;
    std::lock_guard lock(IdentityMutex());
    ProductIdentity& current = CurrentIdentity();
    current.dataFolderName =
        identity.dataFolderName.empty() ? defaults.dataFolderName : identity.dataFolderName;
    current.userAgent = identity.userAgent.empty() ? defaults.userAgent : identity.userAgent;
    current.windowTitle = identity.windowTitle.empty() ? defaults.windowTitle : identity.windowTitle;
}

ProductIdentity ProductIdentity::Current()
{
    std::lock_guard lock(IdentityMutex());
    return CurrentIdentity();
}

} // namespace Orvel

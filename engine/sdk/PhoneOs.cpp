/*
 * Answers permission and settings queries with fixed refusals that depend on neither the arguments
 * nor any stored state.
 */
#include "engine/sdk/PhoneOs.h"

#include "engine/core/Log.h"

namespace Orvel
{

PhoneOs& PhoneOs::Instance()
{
    static PhoneOs os;
    return os;
}

PhoneOs::PhoneOs()
{
    Log("[PhoneOs] Running offline: no phone operating system; permissions are never granted and device "
        "ids and settings are unavailable");
}

bool PhoneOs::IsPermissionGranted(const std::string&) const
{
    return false;
}

bool PhoneOs::RequestPermissions(const std::vector<std::string>& permissions, int requestId)
{
    // The return value is the whole answer: no result follows later for this request id.
    LogWarning("[PhoneOs] RequestPermissions: no phone operating system; " +
               std::to_string(permissions.size()) + " permissions of request " + std::to_string(requestId) +
               " not requested");
    return false;
}

std::optional<std::string> PhoneOs::SecureSetting(const std::string&) const
{
    // None, rather than an empty text, keeps an unavailable setting distinct from an empty one.
    return std::nullopt;
}

} // namespace Orvel

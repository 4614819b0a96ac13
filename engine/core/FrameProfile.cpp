/*
 * Install changes only the set waiting for ApplyInstalled, while Withdraw replaces matching hooks
 * in both sets.
 */
#include "engine/core/FrameProfile.h"

namespace Orvel
{

FrameProfileHooks FrameProfile::Install(const FrameProfileHooks& hooks)
{
    const FrameProfileHooks previous = s_installed;
    // Hooks lacking begin or end are stored as empty, keeping calls paired.
    s_installed = hooks.IsSet() ? hooks : FrameProfileHooks{};
    return previous;
}

void FrameProfile::Withdraw(const FrameProfileHooks& hooks, const FrameProfileHooks& replacement)
{
    if (!hooks.IsSet())
        return;
    const FrameProfileHooks next = replacement.IsSet() ? replacement : FrameProfileHooks{};
    if (s_active == hooks)
        s_active = next;
    if (s_installed == hooks)
        s_installed = next;
}

} // namespace Orvel

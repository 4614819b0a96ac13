#pragma once
// Stand-in for the phone operating system's services: the current activity, permissions, the
// notification setting, the telephony device id and secure settings. A desktop has none of them: no
// permission is ever granted, requests are not sent, and every value is unavailable (none).

#include <optional>
#include <string>
#include <vector>

namespace Orvel
{

class PhoneOs
{
public:
    static PhoneOs& Instance();
    /// Says once that there is no phone operating system.
    PhoneOs();

    /// Always false: there is no activity to act for.
    bool HasActivity() const { return false; }
    /// Always false: nothing can grant it.
    bool IsPermissionGranted(const std::string& permission) const;
    /// Asks for permissions; false (one warning line) because there is nobody to ask.
    bool RequestPermissions(const std::vector<std::string>& permissions, int requestId);
    /// Whether the user allows notifications; none: unknown.
    std::optional<bool> AreNotificationsEnabled() const { return std::nullopt; }
    /// The telephony device id; none: the request fails.
    std::optional<std::string> TelephonyDeviceId() const { return std::nullopt; }
    /// A secure setting by name; none: unavailable.
    std::optional<std::string> SecureSetting(const std::string& name) const;
};

} // namespace Orvel

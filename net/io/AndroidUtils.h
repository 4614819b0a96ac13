#pragma once
// Questions for the phone's operating system (permissions, the notification setting), asked through
// the engine's stand-in, which on this platform has no phone behind it; and the device identifier, which
// here is a random value made once per install and kept in the persistent data folder.

#include <string>
#include <vector>

class AndroidUtils
{
public:
    static constexpr const char* LOG_TAG = "[AndroidUtils] ";
    /// The file in the persistent data folder that keeps the device identifier.
    static constexpr const char* DEVICE_ID_FILE = "device_id.txt";

    static bool IsPermissionGranted(const std::string& perm);
    /// Asks for the permissions; false when nothing was asked (an empty list, or nobody to ask).
    static bool RequestPermissions(const std::vector<std::string>& perms, int requestId);
    /// False when the setting is unknown.
    static bool AreNotificationsEnabled();
    /// This install's identifier as 32 lowercase hexadecimal digits, made on first use and kept in the
    /// persistent data folder; an empty text when it can be neither read nor kept. No hardware id is read
    /// on this platform, so `oldBehaviour` changes nothing.
    static std::string GetDeviceUniqueIdentifier_ReadPhoneState(bool oldBehaviour = false);

    /// True for 32 lowercase hexadecimal digits.
    static bool IsDeviceIdentifier(const std::string& text);
};

/*
 * Forwards permission and notification questions to the engine's phone layer, and manages a
 * generated identifier for this install. A well-formed identifier found in the file is reused;
 * otherwise a new one is drawn and returned only once it has been written, because an unsaved one
 * would differ on the next call.
 */
#include "net/io/AndroidUtils.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/sdk/PhoneOs.h"

#include <cstdio>
#include <random>

namespace
{
std::string NewIdentifier()
{
    std::random_device device;
    std::string text;
    for (int i = 0; i < 4; ++i)
    {
        // Room for eight digits and the terminator. The zero padding turns 0x2a into `0000002a`,
        // so four parts give the 32 digits that IsDeviceIdentifier demands.
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
        text += part;
    }
    return text;
}
} // namespace

bool AndroidUtils::IsPermissionGranted(const std::string& perm)
{
    return Orvel::PhoneOs::Instance().IsPermissionGranted(perm);
}

bool AndroidUtils::RequestPermissions(const std::vector<std::string>& perms, int requestId)
{
    // Also protects the log line below, which reads the first element and needs a list that is not
    // empty.
    if (perms.empty())
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "RequestPermissions: no permissions given (request ID " +
                          std::to_string(requestId) + "): nothing asked");
        return false;
    }
    Orvel::Log(std::string(LOG_TAG) + "Calling requestPermissions with " + std::to_string(perms.size()) +
               " perms (" + perms.front() + ", ...), and request ID " + std::to_string(requestId));
    return Orvel::PhoneOs::Instance().RequestPermissions(perms, requestId);
}

bool AndroidUtils::AreNotificationsEnabled()
{
    return Orvel::PhoneOs::Instance().AreNotificationsEnabled().value_or(false);
}

bool AndroidUtils::IsDeviceIdentifier(const std::string& text)
{
    if (text.size() != 32)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

std::string AndroidUtils::GetDeviceUniqueIdentifier_ReadPhoneState(bool /*oldBehaviour*/)
{
    const std::string path = Orvel::Paths::Join(Orvel::Paths::PersistentData(), DEVICE_ID_FILE);
    if (Orvel::Files::Exists(path))
    {
        std::optional<std::string> kept = Orvel::Files::ReadText(path);
        if (kept)
        {
            // The file is written with a line end. Left in place, it would make the text 33
            // characters long, fail the length check and cause a new identifier on each call.
            while (!kept->empty() && (kept->back() == '\n' || kept->back() == '\r'))
                kept->pop_back();
            if (IsDeviceIdentifier(*kept))
                return *kept;
        }
        Orvel::LogWarning(std::string(LOG_TAG) +
                          "The kept device identifier is unreadable: making a new one");
    }
    // Reached when the file is missing or its content is refused; in the second case the write
    // below replaces the old content.
    const std::string made = NewIdentifier();
    std::string error;
    if (!Orvel::Files::WriteText(path, made + "\n", Orvel::Files::WriteMode::ATOMIC, &error))
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "Could not keep a device identifier (" + error +
                          "): none is given");
        return {};
    }
    return made;
}

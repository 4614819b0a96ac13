/*
 * Gathers facts about the machine from /sys, /proc, /etc/os-release and POSIX calls, and holds the
 * graphics figures the renderer reports. The system part is read once and copied out at each
 * query, with vibration support asked afresh. The graphics part is a single stored record, read
 * and written under one mutex. A source that cannot be read leaves the field at its default.
 */
#include "engine/platform/DeviceInfo.h"

#include "engine/platform/Files.h"
#include "engine/platform/Haptics.h"

#include <mutex>
#include <sstream>
#include <sys/utsname.h>
#include <thread>
#include <unistd.h>

namespace Orvel
{
namespace
{
std::string FirstLine(const std::string& path)
{
    std::string error;
    // Passing an error string keeps Files from logging a warning, since these files may well be
    // absent.
    const auto text = Files::ReadText(path, &error);
    if (!text)
        return {};
    // Without a newline, find gives npos and substr takes the whole text.
    std::string line = text->substr(0, text->find('\n'));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
        line.pop_back();
    return line;
}

// The value of the first "key: value" line of /proc/cpuinfo with that key.
std::string CpuInfoValue(const std::string& key)
{
    std::string error;
    const auto text = Files::ReadText("/proc/cpuinfo", &error);
    if (!text)
        return {};
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line))
    {
        if (line.compare(0, key.size(), key) != 0)
            continue;
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        // The search starts after the first colon, so a value may hold colons itself; "model name
        // : X" gives "X", and a blank value gives an empty string.
        const auto start = line.find_first_not_of(" \t", colon + 1);
        return start == std::string::npos ? std::string() : line.substr(start);
    }
    return {};
}

std::string OsReleaseName()
{
    std::string error;
    const auto text = Files::ReadText("/etc/os-release", &error);
    if (!text)
        return {};
    std::istringstream lines(*text);
    std::string line;
    const std::string key = "PRETTY_NAME=";
    while (std::getline(lines, line))
    {
        if (line.compare(0, key.size(), key) != 0)
            continue;
        std::string value = line.substr(key.size());
        // PRETTY_NAME="Arch Linux" gives Arch Linux. The size test keeps a lone quote from
        // counting as both the opening and the closing one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return {};
}

DeviceInfo::System Gather()
{
    DeviceInfo::System system;
    const std::string vendor = FirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
    const std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    if (!product.empty())
        system.deviceModel = vendor.empty() ? product : vendor + " " + product;

    char host[256] = {};
    // One byte less than the buffer is offered, so the zeroed last byte ends the string even if a
    // long name is cut short.
    if (gethostname(host, sizeof host - 1) == 0 && host[0] != '\0')
        system.deviceName = host;

    utsname names{};
    if (uname(&names) == 0)
    {
        system.operatingSystem = std::string(names.sysname) + " " + names.release;
        const std::string distribution = OsReleaseName();
        if (!distribution.empty())
            system.operatingSystem += " (" + distribution + ")";
    }

    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    system.processorCount =
        online > 0 ? static_cast<int>(online) : static_cast<int>(std::thread::hardware_concurrency());
    // Falls back from "model name" to "Hardware" and then to the machine name from uname, which is
    // empty if uname failed because names starts zeroed.
    std::string processor = CpuInfoValue("model name");
    if (processor.empty())
        processor = CpuInfoValue("Hardware");
    if (processor.empty())
        processor = names.machine;
    if (!processor.empty())
        system.processorType = processor;

    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // Widened before multiplying, so the product does not depend on the width of long: 4194304
    // pages of 4096 bytes give 16384 MB.
    if (pages > 0 && pageSize > 0)
        system.systemMemoryMB = static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
    return system;
}

std::mutex& GraphicsMutex()
{
    static std::mutex mutex;
    return mutex;
}

DeviceInfo::Graphics& StoredGraphics()
{
    static DeviceInfo::Graphics graphics;
    return graphics;
}
} // namespace

DeviceInfo::System DeviceInfo::GetSystem()
{
    // A local static is initialised once, even with several threads; the copy below keeps the
    // cached record unchanged.
    static const System gathered = Gather();
    System system = gathered;
    system.supportsVibration = Haptics::IsAvailable();
    return system;
}

DeviceInfo::Graphics DeviceInfo::GetGraphics()
{
    std::lock_guard lock(GraphicsMutex());
    // The return value is copied while the lock is still held, so a caller never sees a
    // half-written record.
    return StoredGraphics();
}

void DeviceInfo::SetGraphics(const Graphics& graphics)
{
    std::lock_guard lock(GraphicsMutex());
    StoredGraphics() = graphics;
    // Set after the assignment, which would otherwise overwrite it with the caller's flag.
    StoredGraphics().known = true;
}

void DeviceInfo::ClearGraphics()
{
    std::lock_guard lock(GraphicsMutex());
    StoredGraphics() = Graphics{};
}

const char* DeviceInfo::DeviceTypeName(DeviceType type)
{
    switch (type)
    {
    case DeviceType::HANDHELD:
        return "Handheld";
    case DeviceType::CONSOLE:
        return "Console";
    case DeviceType::DESKTOP:
        return "Desktop";
    default:
        return "Unknown";
    }
}

} // namespace Orvel

#pragma once
// The facts the build writes into the "BuildInfo" text: project, version, build date, commit and the
// like, as key=value lines, each with a default for builds without the text. The text is read once, from
// the assets' resources/BuildInfo when there is one, else from the file the CMake build writes beside its
// output. Keys and values are kept in file order, duplicates included; the first entry of a key wins.
// Bad lines (no "=", an empty key, a second "=", an unknown key, an empty value) each give one warning;
// their keys keep their defaults. Main thread only.

#include <string>
#include <string_view>
#include <vector>

class PlinthBuildInfo
{
public:
    static constexpr const char* LOG_TAG = "[PlinthBuildInfo] ";
    /// The resource looked for first (below the assets folder).
    static constexpr const char* RESOURCE_PATH = "resources/BuildInfo";

    /// Parses a text (see the header comment), replacing what was read before.
    static void Initialize(std::string_view text);
    /// Reads the build information once: the resource, else the build's file, else the empty text.
    static void Initialize();
    /// Forgets what was read (and the cached screen size), so the next use reads again.
    static void Reset();

    /// The value of the first entry with this key, or defaultValue when it is absent or empty.
    static std::string GetVar(std::string_view key, const std::string& defaultValue);
    /// The first space-separated piece of "DEFINES" that contains partialKey, without its first
    /// partialKey-length characters; defaultValue when no piece contains it.
    static std::string GetDefine(std::string_view partialKey, const std::string& defaultValue);
    static const std::string& GetData();
    static const std::vector<std::string>& _pKeys();
    static const std::vector<std::string>& _pValues();

    static std::string _pBuildDate() { return GetVar("BUILD_DATE", "1985-08-26 01:20:00"); }
    static std::string _pBambooVersion() { return GetVar("BAMBOO_VERSION", "0"); }
    static std::string _pProject() { return GetVar("PROJECT", "KAVRIN"); }
    static std::string _pProjectCode() { return GetVar("PROJECT_CODE", "KAVRIN"); }
    static std::string _pBuildId() { return GetVar("BUILD_ID", "Internal"); }
    static std::string _pTitle() { return GetVar("TITLE", "Project Title"); }
    static std::string _pPlatform() { return GetVar("PLATFORM", "Web"); }
    static std::string _pOsVersion() { return GetVar("OS_VERSION", ""); }
    static std::string _pVersion() { return GetVar("VERSION", "0"); }
    static std::string _pBundleVersion() { return GetVar("BUNDLE_VERSION", "0"); }
    static std::string _pDeviceCapabilities() { return GetVar("DEVICE_CAPS", ""); }
    static std::string _pColour() { return GetVar("COLOR", "#000"); }
    static std::string _pBundleId() { return GetVar("BUNDLE_ID", ""); }
    static std::string _pCertificate() { return GetVar("CERTIFICATE", ""); }
    static std::string _pAppName() { return GetVar("APP_NAME", "KAVRIN"); }
    static std::string _pExportFormat() { return GetVar("EXPORT_FORMAT", ""); }
    static std::string _pDefines() { return GetVar("DEFINES", ""); }
    /// The source revision the build was made from; empty when the build did not know it.
    static std::string _pGitCommit() { return GetVar("GIT_COMMIT", ""); }
    /// "WIDTH" as a decimal int (0 when it is not one), the screen width at first use when absent;
    /// cached for the rest of the run.
    static int _pWidth();
    static int _pHeight();
    /// "SPLIT_APK" read as "true" or "false" in any case; anything else is false.
    static bool _pSplitApk();
    static bool _pWantAab();
    static bool _pWantBitcode();

    /// The keys the build writes or the program reads; others are reported as unknown.
    static bool IsKnownKey(std::string_view key);

private:
    static int ReadDimension(const char* key, int screenValue, int& cache);
};

/*
 * Parses key=value lines into two parallel lists in one shared state and answers look-ups from
 * them. GetVar and the list getters first call Initialize without arguments, which returns at once
 * if a text was parsed before; otherwise it picks a source and hands its text to the parsing
 * overload. A text parsed explicitly therefore stays in use until another is parsed or Reset is
 * called. Width and height are converted on demand and cached in the same state.
 */
#include "startup/PlinthBuildInfo.h"

#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/window/Screen.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>

namespace
{
// keys[i] and values[i] belong to the same line, so both lists must grow together. A size of -1
// means not read yet.
struct BuildInfoState
{
    bool loaded = false;
    std::vector<std::string> keys;
    std::vector<std::string> values;
    std::string data;
    int width = -1;
    int height = -1;
};

BuildInfoState& BuildInfo()
{
    // Built on the first call, so it is ready even for code that runs during static
    // initialisation.
    static BuildInfoState state;
    return state;
}

// The list decides only which keys are warned about; GetVar also finds stored keys that are not in
// it.
constexpr std::array<std::string_view, 21> BUILD_INFO_KEYS = {
    "BUILD_DATE", "BAMBOO_VERSION", "PROJECT",        "PROJECT_CODE",  "BUILD_ID",  "TITLE",   "PLATFORM",
    "OS_VERSION", "VERSION",        "BUNDLE_VERSION", "DEVICE_CAPS",   "WIDTH",     "HEIGHT",  "COLOR",
    "BUNDLE_ID",  "CERTIFICATE",    "APP_NAME",       "EXPORT_FORMAT", "SPLIT_APK", "DEFINES", "GIT_COMMIT",
};

std::string BuildInfoLower(std::string text)
{
    // std::tolower is undefined for negative values other than EOF, hence the unsigned char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::optional<std::string> ReadBuildInfoFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WarnBuildInfoLine(std::size_t line, const std::string& why)
{
    Orvel::LogWarning(std::string(PlinthBuildInfo::LOG_TAG) + "Line " + std::to_string(line) + ": " + why);
}
} // namespace

bool PlinthBuildInfo::IsKnownKey(std::string_view key)
{
    return std::find(BUILD_INFO_KEYS.begin(), BUILD_INFO_KEYS.end(), key) != BUILD_INFO_KEYS.end();
}

void PlinthBuildInfo::Initialize(std::string_view text)
{
    BuildInfoState& s = BuildInfo();
    // Set for an empty text too, so a run without build information looks for it and warns only
    // once.
    s.loaded = true;
    s.keys.clear();
    s.values.clear();
    s.data = std::string(text);
    std::size_t start = 0;
    std::size_t lineNumber = 0;
    // Runs at least once: an empty text, or the end of a text after its last newline, stores one
    // empty key and value. An entry's index is thus its line number minus one.
    while (true)
    {
        const std::size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
        // Without this, a file with Windows line ends would keep a carriage return in each value,
        // and "true" would not match.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        ++lineNumber;

        const std::size_t eq = line.find('=');
        // Without a '=', eq is npos and the whole line becomes the key, with an empty value.
        const std::string key(line.substr(0, eq));
        std::string value;
        if (eq != std::string_view::npos)
        {
            const std::string_view rest = line.substr(eq + 1);
            // "A=b=c" keeps "b"; with no second '=' the find gives npos and the whole rest is
            // kept.
            value = std::string(rest.substr(0, rest.find('=')));
        }
        s.keys.push_back(key);
        Orvel::Log("Plinth added key: " + key);
        s.values.push_back(value);
        if (eq != std::string_view::npos)
            Orvel::Log("Plinth added value: " + value);

        // Lines that cannot mean what was written are reported, once each; empty lines are not.
        const std::string shown(line.substr(0, std::min<std::size_t>(line.size(), 80)));
        if (line.empty())
            ;
        else if (eq == std::string_view::npos)
            WarnBuildInfoLine(lineNumber, "'" + shown + "' is not key=value");
        else if (key.empty())
            WarnBuildInfoLine(lineNumber, "'" + shown + "' has no key");
        else if (line.find('=', eq + 1) != std::string_view::npos)
            WarnBuildInfoLine(lineNumber, key + ": the value ends at the second '='");
        else if (!IsKnownKey(key))
            WarnBuildInfoLine(lineNumber, "unknown key '" + key + "'");
        else if (value.empty())
            WarnBuildInfoLine(lineNumber, key + " is empty; its default is used");

        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
}

void PlinthBuildInfo::Initialize()
{
    if (BuildInfo().loaded)
        return;
    if (Orvel::AssetPaths::Exists(RESOURCE_PATH))
    {
        // A resource that exists but cannot be read falls through to the next source.
        if (auto text = Orvel::AssetPaths::ReadText(RESOURCE_PATH))
        {
            Initialize(*text);
            return;
        }
    }
#ifdef KF_BUILD_INFO_FILE
    if (auto text = ReadBuildInfoFile(KF_BUILD_INFO_FILE))
    {
        Initialize(*text);
        return;
    }
#endif
    Orvel::LogWarning(std::string(LOG_TAG) + "There is no BuildInfo; every value is its default");
    Initialize(std::string_view());
}

void PlinthBuildInfo::Reset()
{
    BuildInfo() = BuildInfoState{};
}

std::string PlinthBuildInfo::GetVar(std::string_view key, const std::string& defaultValue)
{
    Initialize();
    const BuildInfoState& s = BuildInfo();
    // The first match ends the search even when its value is empty: "VERSION=" before "VERSION=2"
    // gives the default.
    for (std::size_t i = 0; i < s.keys.size(); ++i)
        if (s.keys[i] == key)
            return s.values[i].empty() ? defaultValue : s.values[i];
    return defaultValue;
}

std::string PlinthBuildInfo::GetDefine(std::string_view partialKey, const std::string& defaultValue)
{
    // The pieces below are views into this local copy, so a match is returned as a new string.
    const std::string defines = _pDefines();
    std::size_t start = 0;
    while (start <= defines.size())
    {
        const std::size_t end = std::min(defines.find(' ', start), defines.size());
        const std::string_view piece = std::string_view(defines).substr(start, end - start);
        // With "FAST LEVEL_3", the partial key "LEVEL_" gives "3". The cut is made at the front of
        // the piece, not at the match, so "MY_LEVEL_3" gives "EL_3".
        if (piece.find(partialKey) != std::string_view::npos)
            return std::string(piece.substr(std::min(partialKey.size(), piece.size())));
        start = end + 1;
    }
    return defaultValue;
}

// The reference is to the shared state, so a later parse or Reset changes what the caller sees
// through it.
const std::string& PlinthBuildInfo::GetData()
{
    Initialize();
    return BuildInfo().data;
}

const std::vector<std::string>& PlinthBuildInfo::_pKeys()
{
    Initialize();
    return BuildInfo().keys;
}

const std::vector<std::string>& PlinthBuildInfo::_pValues()
{
    Initialize();
    return BuildInfo().values;
}

int PlinthBuildInfo::ReadDimension(const char* key, int screenValue, int& cache)
{
    if (cache >= 0)
        return cache;
    // The screen size goes in as default text, so it takes the same conversion as a written value.
    const std::string text = GetVar(key, std::to_string(screenValue));
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "1920" gives 1920, but "1920px" stops before the end and
    // gives 0.
    cache = (error == std::errc() && end == text.data() + text.size()) ? value : 0;
    return cache;
}

int PlinthBuildInfo::_pWidth()
{
    return ReadDimension("WIDTH", Orvel::Screen::Width(), BuildInfo().width);
}

int PlinthBuildInfo::_pHeight()
{
    return ReadDimension("HEIGHT", Orvel::Screen::Height(), BuildInfo().height);
}

bool PlinthBuildInfo::_pSplitApk()
{
    return BuildInfoLower(GetVar("SPLIT_APK", "false")) == "true";
}

bool PlinthBuildInfo::_pWantAab()
{
    // Any letter case matches; without an EXPORT_FORMAT the text is empty and the answer is false.
    return BuildInfoLower(_pExportFormat()) == "aab";
}

bool PlinthBuildInfo::_pWantBitcode()
{
    return BuildInfoLower(_pExportFormat()) == "bitcode";
}

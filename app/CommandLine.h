#pragma once
// kingfall's command line: parsed once at start; bad arguments give an error text and exit code 2.

#include <cstdint>
#include <optional>
#include <string>

struct CommandLine
{
    bool help = false;
    bool headless = false;
    bool autoplay = false;
    bool fixedDt = false;
    bool openDebugMenu = false;
    bool debugDraw = false;
    int frames = -1;       // -1: no frame limit
    double seconds = -1.0; // -1: no time limit
    std::uint64_t seed = 1;
    std::string dataDir;
    std::string assetsDir;
    std::string scene = "scenes/boot.json";
    std::string screenshot;
    std::string frameTimes; // a file for each frame's CPU time; empty: none
    /// Where to write the frames' timing as a trace file at exit (empty: no trace).
    std::string profileTrace;
    /// Where to write the asset report (what is loaded, with its memory) at exit (empty: none).
    std::string assetReport;
    /// Fetch this URL into the download cache and exit (a developer command).
    std::string download;
    int atFrame = -1;
    int windowWidth = 540;
    int windowHeight = 960;

    /// Parses argv; on a bad argument returns nothing and sets error.
    static std::optional<CommandLine> Parse(int argc, char** argv, std::string& error);
    static const char* Usage();
};

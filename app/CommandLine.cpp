/*
 * Turns argv into a CommandLine in one pass from left to right, starting from the defaults in the
 * struct. Parse matches each argument against the known options, and its value helper consumes the
 * argument after those that need one. The two number parsers accept a text only if all of it is a
 * number. The first bad argument ends the parse with an error text, and the partly filled result
 * is dropped.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstring>

namespace
{
// from_chars skips no leading blanks and reports overflow as an error. An unsigned T, as for the
// seed, also refuses a minus sign.
template <typename T> bool ParseNumber(const char* text, T& out)
{
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, out);
    // Without the ptr test "12x" would pass as 12.
    return ec == std::errc() && ptr == end;
}

bool ParseDouble(const char* text, double& out)
{
    char* end = nullptr;
    out = std::strtod(text, &end);
    // An empty text leaves end at its start, and "5s" leaves it at the s. out == out fails only
    // for NaN, which the caller's test for negative values would let through.
    return end && *end == '\0' && end != text && out == out;
}
} // namespace

// Kept in step with Parse by hand: a new option needs a line here and a branch there.
const char* CommandLine::Usage()
{
    return "usage: kingfall [options]\n"
           "  --help              show this text\n"
           "  --headless          run without a window or audio device\n"
           "  --autoplay          a bot plays: steers toward pickups and aims at the king\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop after S seconds of run time (unscaled clock)\n"
           "  --fixed-dt          advance every frame by exactly 1/60 s (headless always does)\n"
           "  --seed N            seed of the random generator (default 1)\n"
           "  --data-dir DIR      folder for saved progress and logs (default $XDG_DATA_HOME/kingfall)\n"
           "  --assets DIR        the assets folder (default: the installed assets)\n"
           "  --scene PATH        the first scene, an asset path (default scenes/boot.json)\n"
           "  --screenshot FILE   save a PNG of a frame and exit (with --at-frame N, default 1)\n"
           "  --at-frame N        the frame for --screenshot\n"
           "  --frame-times FILE  write each frame's CPU time to FILE and print its percentiles\n"
           "  --window WxH        window size in pixels (default 540x960)\n"
           "  --profile-trace FILE  write each frame's timing as a JSON trace-event file at exit\n"
           "  --asset-report FILE   write the report of the loaded assets and their memory at exit\n"
           "  --open-debug-menu   open the debug menu at start (builds with the debug menu)\n"
           "  --debug-draw        draw the physics colliders, the ball chain and labels over the targets\n"
           "  --download URL      fetch URL into the download cache (or serve it from there) and exit\n";
}

// An option given twice keeps its last value. --help does not stop the loop, so a bad argument
// after it is still an error. On success, error is left untouched.
std::optional<CommandLine> CommandLine::Parse(int argc, char** argv, std::string& error)
{
    CommandLine c;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        // Moves i on to the value, so the loop does not read it as an option. For "--frames 60" it
        // returns "60" and the loop goes on after it.
        auto value = [&](const char* name) -> const char*
        {
            if (i + 1 >= argc)
            {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h")
            c.help = true;
        else if (arg == "--headless")
            c.headless = true;
        else if (arg == "--autoplay")
            c.autoplay = true;
        else if (arg == "--fixed-dt")
            c.fixedDt = true;
        else if (arg == "--open-debug-menu")
            c.openDebugMenu = true;
        else if (arg == "--debug-draw")
            c.debugDraw = true;
        else if (arg == "--frames" || arg == "--at-frame" || arg == "--seed")
        {
            const char* v = value(arg.c_str());
            if (!v)
                return std::nullopt;
            bool ok;
            if (arg == "--seed")
                ok = ParseNumber(v, c.seed);
            else
            {
                // Read into a local first, because -1 in these fields means that nothing was
                // given; a negative number from the user must not pass for it. 0 is accepted.
                int n = 0;
                ok = ParseNumber(v, n) && n >= 0;
                (arg == "--frames" ? c.frames : c.atFrame) = n;
            }
            if (!ok)
            {
                error = arg + " needs a whole number, got '" + v + "'";
                return std::nullopt;
            }
        }
        else if (arg == "--seconds")
        {
            const char* v = value("--seconds");
            if (!v)
                return std::nullopt;
            if (!ParseDouble(v, c.seconds) || c.seconds < 0.0)
            {
                error = std::string("--seconds needs a number of seconds, got '") + v + "'";
                return std::nullopt;
            }
        }
        else if (arg == "--data-dir" || arg == "--assets" || arg == "--scene" || arg == "--screenshot" ||
                 arg == "--frame-times" || arg == "--download" || arg == "--profile-trace" ||
                 arg == "--asset-report")
        {
            // The names tested above and the chain below must match: the last arm takes whatever
            // the chain does not name, so an option added only to the test would overwrite
            // screenshot.
            const char* v = value(arg.c_str());
            if (!v)
                return std::nullopt;
            (arg == "--data-dir"        ? c.dataDir
             : arg == "--assets"        ? c.assetsDir
             : arg == "--scene"         ? c.scene
             : arg == "--frame-times"   ? c.frameTimes
             : arg == "--download"      ? c.download
             : arg == "--profile-trace" ? c.profileTrace
             : arg == "--asset-report"  ? c.assetReport
                                        : c.screenshot) = v;
        }
        else if (arg == "--window")
        {
            const char* v = value("--window");
            if (!v)
                return std::nullopt;
            const std::string s = v;
            // "540x960" splits at index 3 into "540" and "960". "540x" fails on its empty second
            // part and "540x960x2" on its trailing characters. The npos test has to come first,
            // since the substr calls rely on a found x.
            const auto x = s.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseNumber(s.substr(0, x).c_str(), w) ||
                !ParseNumber(s.substr(x + 1).c_str(), h) || w < 64 || h < 64 || w > 16384 || h > 16384)
            {
                error = "--window needs WIDTHxHEIGHT (64 to 16384), got '" + s + "'";
                return std::nullopt;
            }
            c.windowWidth = w;
            c.windowHeight = h;
        }
        else
        {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    // Done after the loop because --at-frame may stand before or after --screenshot. An explicit
    // frame, even 0, is kept.
    if (!c.screenshot.empty() && c.atFrame < 0)
        c.atFrame = 1;
    return c;
}

// Runs the kingfall executable headless, as a script or CI would, and reads what it prints.

#include "tests/support/TempFolder.h"
#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace
{
// What a finished run left behind. `exitCode` stays -1 when popen fails, and is set to -1 when the
// shell does not exit normally.
struct RunResult
{
    int exitCode = -1;
    std::string output; // standard output and error together
};

/// For runs with a window: the X and OpenGL client libraries keep a few allocations until the process
/// ends (see DriverAllocationScope), so the leak check is off for them; the headless runs check our own.
constexpr const char* WINDOWED_ENVIRONMENT = "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0";

/// Runs kingfall with arguments; environment (NAME=value ...) goes in front of the command.
RunResult RunKingfall(const std::string& arguments, const std::string& environment = {})
{
    // Nothing is quoted here. That lets the shell expand the `${ASAN_OPTIONS:+...}` part of
    // WINDOWED_ENVIRONMENT, but it also splits arguments at spaces, so paths passed in must not
    // contain any. An empty environment leaves a leading space, which the shell ignores.
    const std::string command = environment + " " + std::string(KF_KINGFALL_EXE) + " " + arguments + " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 4096> buffer{};
    // fgets hands over at most 4095 characters at a time; appending the pieces joins longer lines
    // again.
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        result.output += buffer.data();
    // pclose waits for the run to end, so files it wrote can be read once this function returns.
    // Its result is a wait status that still has to be unpacked.
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Trailing newlines go first, or the search would find the final one and return an empty string:
// "a\nb\n" gives "b". A text without an inner newline comes back whole, and an empty one stays
// empty.
std::string LastLine(const std::string& text)
{
    std::string trimmed = text;
    while (!trimmed.empty() && trimmed.back() == '\n')
        trimmed.pop_back();
    const auto pos = trimmed.rfind('\n');
    return pos == std::string::npos ? trimmed : trimmed.substr(pos + 1);
}

class KingfallRunTest : public ::testing::Test
{
protected:
    // A folder of its own: runs of these tests at the same time (other builds on the machine) must not
    // share, and delete, each other's data.
    KfTest::TempFolder _folder;
    // Built from `_folder`, so it must be declared after it: members are initialised in the order
    // of declaration.
    std::filesystem::path _dataDir{_folder.Path()};
};

TEST_F(KingfallRunTest, HeadlessRunBootsThroughTheSequencerAndEndsWithTheSummaryLine)
{
    const RunResult run = RunKingfall("--headless --frames 600 --data-dir " + _dataDir.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string last = LastLine(run.output);
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(last.rfind("kingfall: frames=600 score=", 0), 0u) << last;
    for (const char* field : {" best=", " level=", " zones_completed=", " states="})
        EXPECT_NE(last.find(field), std::string::npos) << last;
    // The four step lines are searched for one by one, which proves that they were printed but not
    // in which order.
    EXPECT_NE(run.output.find("[InitialisationFacade] Finished '01 Preferences'"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("[InitialisationFacade] Finished '02 Sound'"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("[InitialisationFacade] Finished '03 Analytics'"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("[InitialisationFacade] Finished '04 Game Scene'"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("[SoundManager] There is no sound facade"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("[InitialisationFacade] Start-up finished"), std::string::npos) << run.output;
}

TEST_F(KingfallRunTest, TheSelfPlayingDemoWinsZonesAndSavesProgress)
{
    const RunResult run =
        RunKingfall("--headless --autoplay --seconds 60 --seed 3 --data-dir " + _dataDir.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string last = LastLine(run.output);
    // Including `states=` pins the beginning of the list; further states may follow the three.
    EXPECT_NE(last.find("states=GAME_START,PLAYING,ZONE_COMPLETE"), std::string::npos)
        << "states in the order entered: " << last;
    // Any count but zero passes: 10 does too, since the text after the equals sign then starts
    // with 1.
    EXPECT_EQ(last.find("zones_completed=0"), std::string::npos) << last;
    EXPECT_NE(run.output.find("Saving Level: "), std::string::npos);
    for (const char* quiet : {"[SoundManager] ", "[SoundFacade] ", "No free elements!", "[AudioEmitter] "})
        EXPECT_EQ(run.output.find(quiet), std::string::npos) << "the game's effects play cleanly: " << quiet;
    // The process has ended by now, so this checks what reached the disk. A missing file reads as
    // an empty string and fails both searches below.
    std::ifstream prefs(_dataDir / "prefs.json");
    const std::string stored((std::istreambuf_iterator<char>(prefs)), std::istreambuf_iterator<char>());
    EXPECT_NE(stored.find("SAVE_VIRTUAL"), std::string::npos) << stored;
    EXPECT_NE(stored.find("BEST_SCORE"), std::string::npos) << stored;
}

// One row of the table of refused command lines. `name` becomes part of the test's name, so it
// must be unique and consist of letters, digits and underscores.
struct BadRun
{
    const char* name;
    const char* arguments;
    int exitCode;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadRun. Without it, failures would show the row as raw bytes.
void PrintTo(const BadRun& c, std::ostream* os)
{
    *os << c.name;
}

// Deriving from the fixture gives each row a data folder of its own.
class KingfallBadRunTest : public KingfallRunTest, public ::testing::WithParamInterface<BadRun>
{
};

TEST_P(KingfallBadRunTest, ExitsWithAClearMessage)
{
    const BadRun& c = GetParam();
    // The data folder is a valid option added to every row, so the expected message has to come
    // from the row's own arguments.
    const RunResult run = RunKingfall(std::string(c.arguments) + " --data-dir " + _dataDir.string());
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
}

// All rows expect exit code 2. An output file that cannot be written is different: in the tests
// below such a run still plays its frames, prints its summary and ends with 1.
INSTANTIATE_TEST_SUITE_P(
    Table, KingfallBadRunTest,
    ::testing::Values(BadRun{"missing_scene", "--headless --scene scenes/none.json", 2,
                             "cannot load the scene"},
                      BadRun{"missing_assets", "--headless --assets /nonexistent/kf", 2, "does not exist"},
                      BadRun{"bad_number", "--headless --frames ten", 2, "--frames needs a whole number"},
                      BadRun{"unknown_flag", "--headless --fly", 2, "unknown option '--fly'"},
                      BadRun{"bad_window", "--window 10x", 2, "--window needs"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KingfallRunTest, HelpListsTheFlags)
{
    const RunResult run = RunKingfall("--help");
    EXPECT_EQ(run.exitCode, 0);
    // A plain substring search, so the help text may be reworded or reordered as long as the flags
    // stay in it.
    for (const char* flag :
         {"--headless", "--autoplay", "--frames", "--seconds", "--fixed-dt", "--seed", "--data-dir",
          "--screenshot", "--at-frame", "--window", "--profile-trace", "--asset-report", "--debug-draw"})
        EXPECT_NE(run.output.find(flag), std::string::npos) << flag;
}

TEST_F(KingfallRunTest, ProfileTraceWritesOneStepEventPerFrame)
{
    const std::string trace = (_dataDir / "trace.json").string();
    const RunResult run =
        RunKingfall("--headless --frames 5 --data-dir " + _dataDir.string() + " --profile-trace " + trace);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(trace);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t steps = 0;
    // The quotes belong to the search term, so an event whose longer name merely starts with
    // Engine.Step is not counted. Going on from pos + 1 keeps the same hit from being found again.
    for (std::size_t pos = text.find("\"Engine.Step\""); pos != std::string::npos;
         pos = text.find("\"Engine.Step\"", pos + 1))
        ++steps;
    // The excerpt keeps a failure message short; substr(0, 300) is also valid on an empty text.
    EXPECT_EQ(steps, 5u) << text.substr(0, 300);
    EXPECT_NE(text.find("\"traceEvents\""), std::string::npos);
    // The engine's phases inside the step, down to the systems of the late update.
    for (const char* phase : {"\"Input\"", "\"Update\"", "\"LateUpdate\"", "\"Audio\"", "\"Render\""})
        EXPECT_NE(text.find(phase), std::string::npos) << phase;

    // The trace's folder would sit where a file is.
    const RunResult unwritable = RunKingfall("--headless --frames 2 --data-dir " + _dataDir.string() +
                                             " --profile-trace " + trace + "/t.json");
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.output.find("Cannot write the trace file"), std::string::npos) << unwritable.output;
    // The summary is expected even though the trace failed: the frames ran, and the exit code
    // reports the lost file.
    EXPECT_NE(unwritable.output.find("kingfall: frames=2"), std::string::npos);
}
// A file that cannot be opened reads as an empty string, so the caller's content checks are what
// reports it.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(KingfallRunTest, AssetReportListsEveryKindOfLoadedAssetWithItsMemory)
{
    // Shaders and GPU textures exist only with a window.
    std::string reason;
    if (!KfTest::VirtualDisplay::Acquire(reason))
        GTEST_SKIP() << "no X server for a window: " << reason;
    const std::string report = (_dataDir / "assets.txt").string();
    const RunResult run = RunKingfall("--frames 30 --fixed-dt --window 270x480 --data-dir " +
                                          _dataDir.string() + " --asset-report " + report,
                                      WINDOWED_ENVIRONMENT);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string text = ReadFile(report);

    // The summary: each kind with its count and total memory.
    std::map<std::string, std::pair<int, double>> summary;
    // Matches a summary line such as `Texture:  12 (  3.5 MB)`, giving the kind, 12 and 3.5. Lines
    // of another shape are passed over. The unit is matched but not stored, as the sizes are only
    // compared with zero.
    const std::regex line(R"(^(\w+):\s+(\d+) \(\s*([0-9.]+) (B|KB|MB|GB)\s*\)$)");
    std::istringstream lines(text);
    for (std::string l; std::getline(lines, l);)
        if (std::smatch m; std::regex_match(l, m, line))
            summary[m[1]] = {std::stoi(m[2]), std::stod(m[3])};
    for (const char* kind : {"Texture", "Shader", "AudioClip", "Mesh", "Material"})
    {
        // Asked with count before the entry is read, because operator[] would add a missing kind
        // as a pair of zeros and hide that the line was absent.
        ASSERT_TRUE(summary.count(kind)) << kind << "\n" << text;
        EXPECT_GT(summary[kind].first, 0) << kind;
        EXPECT_GT(summary[kind].second, 0.0) << kind;
    }
    // Names a developer knows: asset paths, mesh, material and program names.
    for (const char* name : {"name: sounds/", "name: Sphere", "name: Ball Normal", "name: Mesh (Lit, Unlit)",
                             "DejaVuSans.ttf@", "GpuTexture2D"})
        EXPECT_NE(text.find(name), std::string::npos) << name << "\n" << text;
}

TEST_F(KingfallRunTest, AnAssetReportThatCannotBeWrittenFailsTheRunWithOneLine)
{
    // The report's folder would sit where a file is.
    const std::string blocker = (_dataDir / "blocker").string();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the run starts.
    std::ofstream(blocker) << "x";
    const RunResult run = RunKingfall("--headless --frames 2 --data-dir " + _dataDir.string() +
                                      " --asset-report " + blocker + "/assets.txt");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("kingfall: Cannot write the asset report " + blocker + "/assets.txt"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("kingfall: frames=2"), std::string::npos);
    // The failed write must not have replaced or cut the file that stood in the way.
    EXPECT_EQ(ReadFile(blocker), "x");
}

TEST_F(KingfallRunTest, DebugDrawDrawsCollidersTheChainAndLabelsOnlyWhenAsked)
{
    const RunResult run =
        RunKingfall("--headless --autoplay --frames 300 --debug-draw --data-dir " + _dataDir.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(LastLine(run.output).rfind("kingfall: frames=300 ", 0), 0u)
        << "the summary stays the last line";
    const auto at = run.output.find("kingfall: debug-draw frames=");
    // Must stop the test on failure: `at` is used as an offset into the output below, and npos
    // would point far outside it.
    ASSERT_NE(at, std::string::npos) << run.output;
    long long frames = 0;
    int lines = 0, triangles = 0, labels = 0;
    // sscanf returns how many values it converted, so 4 means that the whole line had the expected
    // form. A stop at a changed word would give fewer and leave the later counters at 0.
    ASSERT_EQ(std::sscanf(run.output.c_str() + at,
                          "kingfall: debug-draw frames=%lld lines=%d triangles=%d labels=%d", &frames, &lines,
                          &triangles, &labels),
              4)
        << run.output.substr(at, 80);
    EXPECT_EQ(frames, 300);  // every frame drew
    EXPECT_GT(lines, 500);   // a zone's colliders: pickups, balls, rails, blocks
    EXPECT_GT(triangles, 0); // the ring under the player ball, the king's plate
    EXPECT_GE(labels, 1);    // the king, at least
    EXPECT_EQ(run.output.find("DebugDraw] No flat-colour material"), std::string::npos);

    const RunResult plain = RunKingfall("--headless --autoplay --frames 30 --data-dir " + _dataDir.string());
    ASSERT_EQ(plain.exitCode, 0);
    EXPECT_EQ(plain.output.find("debug-draw"), std::string::npos)
        << "nothing is drawn or made without the flag";
}

TEST_F(KingfallRunTest, DebugDrawShowsOnTheScreenshot)
{
    std::string reason;
    if (!KfTest::VirtualDisplay::Acquire(reason))
        GTEST_SKIP() << reason;
    // Trigger volumes are drawn magenta, a colour nothing in the game uses.
    auto magentaPixels = [&](const std::string& flags, const std::string& name)
    {
        const std::string png = (_dataDir / name).string();
        // The data folder is derived from the picture's name, for example `plain.png-data`, so
        // neither run starts from what the other saved.
        const RunResult run =
            RunKingfall("--autoplay --fixed-dt --window 270x480 --screenshot " + png +
                            " --at-frame 120 --data-dir " + (_dataDir / name).string() + "-data " + flags,
                        WINDOWED_ENVIRONMENT);
        // An ASSERT would not compile here, as it returns without a value from a lambda that
        // returns int.
        EXPECT_EQ(run.exitCode, 0) << run.output;
        int w = 0, h = 0, channels = 0;
        // The last argument asks for four channels whatever the file holds, which is why the loop
        // below steps by 4 bytes.
        unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &channels, 4);
        if (!pixels)
            return -1;
        int count = 0;
        for (int i = 0; i < w * h; ++i)
        {
            const unsigned char* p = pixels + 4 * i;
            // Red and blue must be high and green clearly lower. (220, 120, 220) counts; (200,
            // 130, 200) does not, as its difference of 70 is too small, and white fails on green.
            // The bytes are promoted to int, so the subtraction cannot wrap.
            count += p[0] > 180 && p[1] < 140 && p[2] > 180 && p[0] - p[1] > 80;
        }
        stbi_image_free(pixels);
        return count;
    };
    const int plain = magentaPixels("", "plain.png");
    const int drawn = magentaPixels("--debug-draw", "drawn.png");
    // Rules out the -1 of a missing picture, which would otherwise pass the upper limit of 20
    // below.
    ASSERT_GE(plain, 0);
    EXPECT_GT(drawn, 200) << "the pickups' trigger spheres";
    EXPECT_LT(plain, 20);
}

TEST_F(KingfallRunTest, TheOpenDebugMenuIsDrawnOverTheGame)
{
    std::string reason;
    if (!KfTest::VirtualDisplay::Acquire(reason))
        GTEST_SKIP() << "no X server for a window: " << reason;
    const std::string shot = (_dataDir / "menu.png").string();
    const RunResult run = RunKingfall("--open-debug-menu --window 540x960 --screenshot " + shot +
                                          " --at-frame 30 --data-dir " + _dataDir.string(),
                                      WINDOWED_ENVIRONMENT);
    // Looked at before the exit code, so that a build without the menu is skipped however its run
    // ended. The test learns this from the output alone.
    if (run.output.find("this build has no debug menu") != std::string::npos)
        GTEST_SKIP() << "kingfall was built without the debug menu (KF_DEBUG_MENU)";
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int width = 0, height = 0, channels = 0;
    // Owned by a smart pointer because the ASSERT lines below may leave the test early. Three
    // channels are requested, matching the factor 3 in isPanel.
    std::unique_ptr<unsigned char, void (*)(void*)> pixels(
        stbi_load(shot.c_str(), &width, &height, &channels, 3), stbi_image_free);
    ASSERT_TRUE(pixels) << "no picture at " << shot << "\n" << run.output;
    ASSERT_EQ(width, 540);
    ASSERT_EQ(height, 960);
    // The menu's panels are the skin's button colour: the title bar over the top 7% of the screen, and
    // the seven buttons of the main menu in the lower half (six columns, four rows, 5 pixels apart).
    const int button[3] = {56, 92, 158};
    // Each channel may differ by up to 4: (60, 88, 158) still counts, (61, 92, 158) does not. The
    // coordinates are not checked, so callers must stay inside the 540 x 960 picture asserted
    // above.
    auto isPanel = [&](int x, int y)
    {
        const unsigned char* p = pixels.get() + (static_cast<std::size_t>(y) * width + x) * 3;
        return std::abs(p[0] - button[0]) <= 4 && std::abs(p[1] - button[1]) <= 4 &&
               std::abs(p[2] - button[2]) <= 4;
    };
    int panel = 0, total = 0;
    // 960 * 7 / 100 is 67 in whole numbers, so rows 4 to 62 are scanned, leaving a margin at both
    // edges. That is 59 * 540 = 31860 pixels, of which more than 19116 must have the panel colour;
    // the rest may be anything, such as lettering.
    for (int y = 4; y < 960 * 7 / 100 - 4; ++y)
        for (int x = 0; x < width; ++x, ++total)
            panel += isPanel(x, y);
    EXPECT_GT(panel, total * 6 / 10) << "title bar: " << panel << " of " << total << " pixels";
    // Six columns have seven gaps and four rows have five, so a cell is (540 - 35) / 6 = 84.17
    // pixels wide and (480 - 25) / 4 = 113.75 high.
    const float cellWidth = (540.0f - 5.0f * 7) / 6, cellHeight = (480.0f - 5.0f * 5) / 4;
    for (int p = 0; p < 7; ++p)
    {
        // Near the cell's top-left corner, inside the focus frame and clear of the centred label.
        const int x = static_cast<int>(5 + (cellWidth + 5) * static_cast<float>(p % 6)) + 10;
        // Button 6 starts the second row: 6 % 6 = 0 gives x = 15, and 6 / 6 = 1 gives y = 480 +
        // 123 + 10 = 613. The division of p must stay in whole numbers, or the buttons of a row
        // would slope downwards.
        const int y = 480 + static_cast<int>(5 + (cellHeight + 5) * static_cast<float>(p / 6)) + 10;
        EXPECT_TRUE(isPanel(x, y)) << "button " << p << " at (" << x << ", " << y << ")";
    }
}
} // namespace

// Build information: parsing the key=value text, defaults, bad lines, the file the build writes, and the
// application version read from it.

#include "tests/startup/StartupFixture.h"
#include "tests/support/LogCapture.h"

#include "startup/AppVersionFacade.h"
#include "startup/BootParams.h"
#include "startup/PlinthBuildInfo.h"
#include "startup/WebGLBootParams.h"

#include "engine/window/Screen.h"

#include <gtest/gtest.h>

namespace
{
using startup_test::StartupFixture;

// Constructor and destructor both reset the build information, because it is static: a text parsed
// by another test would otherwise still be there when this one starts, and this one's would reach
// the next.
class BuildInfoTest : public StartupFixture
{
protected:
    BuildInfoTest() { PlinthBuildInfo::Reset(); }
    ~BuildInfoTest() override { PlinthBuildInfo::Reset(); }
};

// One text and what the getters must return after it is parsed. Where the text gives no usable
// value, the expected field holds the default, such as "0" for the version.
struct ParseCase
{
    const char* name;
    const char* text;
    const char* version;
    const char* title;
    int width;
    bool wantAab;
    bool splitApk;
    // The exact number of warnings the parse may log, so an extra warning fails the case just as a
    // lacking one does.
    int warnings;
};

TEST_F(BuildInfoTest, TextsGiveTheirValuesOrTheDefaultsWithOneWarningPerBadLine)
{
    // The default width is the screen's, so it is read here and not written into the table as a
    // number.
    const int screen = Orvel::Screen::Width();
    // In the row with three bad lines, "hello" has no =, "=3" has no key and COLOUR is unknown:
    // three warnings, while VERSION=5 after them is still read. A bad number is treated
    // differently from a missing one: WIDTH=abc gives 0 without a warning, not the screen width.
    const ParseCase cases[] = {
        {"empty text: every default", "", "0", "Project Title", screen, false, false, 0},
        {"plain pairs, CRLF", "VERSION=1.4\r\nTITLE=Kingfall\r\nWIDTH=720\r\n", "1.4", "Kingfall", 720, false,
         false, 0},
        {"a second = ends the value", "VERSION=1.2=3\n", "1.2", "Project Title", screen, false, false, 1},
        {"an empty value keeps the default", "TITLE=\nVERSION=2\n", "2", "Project Title", screen, false,
         false, 1},
        {"width that is not a number", "WIDTH=abc\n", "0", "Project Title", 0, false, false, 0},
        {"not key=value, no key, unknown key", "hello\n=3\nCOLOUR=red\nVERSION=5\n", "5", "Project Title",
         screen, false, false, 3},
        {"export format and split flag in any case", "EXPORT_FORMAT=AAB\nSPLIT_APK=TRUE\n", "0",
         "Project Title", screen, true, true, 0},
        {"the first of a duplicated key wins", "VERSION=1\nVERSION=2\n", "1", "Project Title", screen, false,
         false, 0},
        {"a split flag that is no bool", "SPLIT_APK=yes\n", "0", "Project Title", screen, false, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Values can outlive a second Initialize, as the HEIGHT test below shows, so each row
        // starts from a reset.
        PlinthBuildInfo::Reset();
        // Made inside the loop so that the count covers the warnings of this row alone.
        KfTest::LogCapture log;
        PlinthBuildInfo::Initialize(c.text);
        EXPECT_EQ(log.Count(Orvel::LogType::Warning), c.warnings) << log.Dump();
        EXPECT_EQ(PlinthBuildInfo::_pVersion(), c.version);
        EXPECT_EQ(PlinthBuildInfo::_pTitle(), c.title);
        EXPECT_EQ(PlinthBuildInfo::_pWidth(), c.width);
        EXPECT_EQ(PlinthBuildInfo::_pWantAab(), c.wantAab);
        EXPECT_EQ(PlinthBuildInfo::_pSplitApk(), c.splitApk);
        // Keys and values are two lists matched by position, so bad lines must not leave them with
        // different lengths.
        EXPECT_EQ(PlinthBuildInfo::_pKeys().size(), PlinthBuildInfo::_pValues().size());
        // The raw text is kept as given, with its bad lines and line ends.
        EXPECT_EQ(PlinthBuildInfo::GetData(), c.text);
    }
}

TEST_F(BuildInfoTest, TheEmptyTextHoldsOneEmptyKeyAndEveryDefault)
{
    PlinthBuildInfo::Initialize("");
    EXPECT_EQ(PlinthBuildInfo::_pKeys(), std::vector<std::string>{""});
    EXPECT_EQ(PlinthBuildInfo::_pBuildDate(), "1985-08-26 01:20:00");
    EXPECT_EQ(PlinthBuildInfo::_pProject(), "KAVRIN");
    EXPECT_EQ(PlinthBuildInfo::_pBuildId(), "Internal");
    EXPECT_EQ(PlinthBuildInfo::_pPlatform(), "Web");
    EXPECT_EQ(PlinthBuildInfo::_pColour(), "#000");
    EXPECT_EQ(PlinthBuildInfo::_pBundleVersion(), "0");
    EXPECT_EQ(PlinthBuildInfo::_pHeight(), Orvel::Screen::Height());
}

// DEFINES is split at spaces and the first argument is looked for anywhere in a piece. The result
// is the piece from its third character on, wherever the match was: "_X" matches "A_X" at its
// second character and still gives "X". Without a match the second argument comes back.
TEST_F(BuildInfoTest, DefinesAreFoundByAPartOfTheirName)
{
    PlinthBuildInfo::Initialize("DEFINES=A_X B_Y\n");
    EXPECT_EQ(PlinthBuildInfo::GetDefine("B_", "none"), "Y");
    EXPECT_EQ(PlinthBuildInfo::GetDefine("_X", "none"), "X") << "the piece without its first two characters";
    EXPECT_EQ(PlinthBuildInfo::GetDefine("C_", "none"), "none");
}

TEST_F(BuildInfoTest, TheResourceWinsOverTheBuildsFileAndIsReadOnce)
{
    // Written before the first getter call, since that call does the reading; nothing here calls
    // Initialize.
    Write("resources/BuildInfo", "PROJECT=Shipped\nBUNDLE_VERSION=2.5.1\n");
    EXPECT_EQ(PlinthBuildInfo::_pProject(), "Shipped");
    Write("resources/BuildInfo", "PROJECT=Changed\n");
    EXPECT_EQ(PlinthBuildInfo::_pProject(), "Shipped") << "read once per run";
    EXPECT_EQ(AppVersionFacade::_pAppVersionString(), "2.5.1");
    // The application version comes from BUNDLE_VERSION. It has three numbers, so the fourth part
    // is -1.
    EXPECT_EQ(AppVersionFacade::_pAppVersion(), (AppVersionFacade::Version{2, 5, 1, -1}));
}

TEST_F(BuildInfoTest, WithoutAResourceTheBuildsOwnFileIsRead)
{
    EXPECT_EQ(PlinthBuildInfo::_pProject(), "kingfall");
    EXPECT_EQ(PlinthBuildInfo::_pVersion(), "0.1.0") << "the version the build is configured with";
    EXPECT_NE(PlinthBuildInfo::_pBuildDate(), "1985-08-26 01:20:00");
    ASSERT_TRUE(AppVersionFacade::_pAppVersion().has_value());
}

TEST_F(BuildInfoTest, TheWidthIsReadOnceForTheRun)
{
    // The height stands for both sizes here: it is read between the two texts, and the 900 of the
    // second no longer changes it.
    PlinthBuildInfo::Initialize("HEIGHT=800\n");
    EXPECT_EQ(PlinthBuildInfo::_pHeight(), 800);
    PlinthBuildInfo::Initialize("HEIGHT=900\n");
    EXPECT_EQ(PlinthBuildInfo::_pHeight(), 800) << "cached for the rest of the run";
}

// Parts a text leaves out are -1, so "1.2" gives {1, 2, -1, -1}. One number, five numbers, an
// empty part, a letter or a minus sign give no version at all.
TEST(AppVersionTest, VersionsOfTwoToFourNumbers)
{
    using V = AppVersionFacade::Version;
    const std::pair<const char*, std::optional<V>> cases[] = {
        {"1.2", V{1, 2, -1, -1}},    {"1.2.3.4", V{1, 2, 3, 4}}, {"0", std::nullopt},
        {"1.2.3.4.5", std::nullopt}, {"1..2", std::nullopt},     {"1.x", std::nullopt},
        {"-1.2", std::nullopt},      {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(AppVersionFacade::Parse(text), expected) << text;
}

TEST_F(StartupFixture, BootParamsAreNoneAndTheirStepFinishesAtOnce)
{
    EXPECT_EQ(BootParams::GetBootParam("lang", true), std::nullopt);
    // rfind with start position 0 can match only at the beginning, so this checks the prefix.
    EXPECT_EQ(BootParams::FULL_DATA_PATH().rfind("file:///", 0), 0u);
    Load(R"({"objects": [{"name": "Boot", "components": [{"type": "WebGLBootParams"}]}]})");
    Step(2);
    auto* boot = scene().Find("Boot")->GetComponent<WebGLBootParams>();
    EXPECT_EQ(boot->_pInitialisationState(), InitialisationState::FINISHED);
}
} // namespace

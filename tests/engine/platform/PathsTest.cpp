/*
 * Checks where the engine looks for its folders: in explicit settings, in the environment, and
 * under the product's name. Settings and product identity are process-wide, so the fixture resets
 * both after each test, and ScopedEnv puts back the variables that a case changes. Joining paths
 * depends on none of that state, so its test does without the fixture.
 */
#include "engine/platform/Paths.h"

#include "engine/platform/Files.h"
#include "engine/platform/ProductIdentity.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace
{
using Orvel::Paths;

// Sets or clears an environment variable for one scope.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : _name(name)
    {
        // The old value is copied into a string because the pointer from getenv may stop being
        // valid once setenv or unsetenv runs.
        if (const char* old = std::getenv(name))
            _old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (_old)
            ::setenv(_name, _old->c_str(), 1);
        else
            ::unsetenv(_name);
    }

private:
    // Not copied, so the name must outlive the scope; the string literals used here do.
    const char* _name;
    std::optional<std::string> _old;
};

Paths::Settings DataFolder(const std::string& dir)
{
    Paths::Settings settings;
    settings.persistentData = dir;
    return settings;
}

class PathsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        Paths::Configure({});
        Orvel::ProductIdentity::Configure({});
    }
};

TEST_F(PathsTest, PersistentDataFollowsTheUsersDataFolderAndTheProductsName)
{
    Orvel::ProductIdentity identity;
    identity.dataFolderName = "arcade";
    Orvel::ProductIdentity::Configure(identity);
    struct Case
    {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An unset variable (nullptr) and an empty one ("") both fall through to HOME. With neither
    // variable set, the result is a folder beside the working directory.
    const Case cases[] = {
        {"/xdg/data", "/home/u", "/xdg/data/arcade"},
        {"/xdg/data/", "/home/u", "/xdg/data/arcade"},
        {nullptr, "/home/u", "/home/u/.local/share/arcade"},
        {"", "/home/u", "/home/u/.local/share/arcade"},
        {"relative/xdg", "/home/u", "/home/u/.local/share/arcade"}, // relative values are ignored
        {nullptr, nullptr, "./arcade-data"},
    };
    for (const auto& c : cases)
    {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(Paths::PersistentData(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST_F(PathsTest, ConfiguredFoldersWinAndEmptyOnesReturnToDefaults)
{
    // The trailing slash is dropped, and the empty third setting makes ApplicationData the parent
    // of the assets folder.
    Paths::Configure({"/data/dir/", "/opt/kingfall/assets", ""});
    EXPECT_EQ(Paths::PersistentData(), "/data/dir");
    EXPECT_EQ(Paths::StreamingAssets(), "/opt/kingfall/assets");
    EXPECT_EQ(Paths::ApplicationData(), "/opt/kingfall");

    // Configure replaces the settings as a whole, so the assets folder set above does not linger.
    Paths::Configure({"", "", "/app"});
    EXPECT_EQ(Paths::StreamingAssets(), KF_SOURCE_ASSETS_DIR);
    EXPECT_EQ(Paths::ApplicationData(), "/app");
}

TEST_F(PathsTest, EnsuringThePersistentFolderCreatesItOrSaysWhyNot)
{
    KfTest::TempFolder dir;
    Paths::Configure(DataFolder(dir / "deep/data"));
    EXPECT_TRUE(Paths::EnsurePersistentData());
    EXPECT_TRUE(Orvel::Files::IsDirectory(dir / "deep/data"));

    // A regular file standing where a parent folder is needed makes creation fail.
    ASSERT_TRUE(Orvel::Files::WriteText(dir / "file", "x"));
    Paths::Configure(DataFolder(dir / "file/data"));
    KfTest::LogCapture log;
    EXPECT_FALSE(Paths::EnsurePersistentData());
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 1) << log.Dump();
}

TEST(PathsJoinTest, PutsExactlyOneSlashBetweenParts)
{
    const std::pair<std::pair<const char*, const char*>, const char*> cases[] = {
        {{"a", "b"}, "a/b"},   {{"a/", "b"}, "a/b"}, {{"a", "/b"}, "a/b"},
        {{"a/", "/b"}, "a/b"}, {{"", "b"}, "b"},     {{"a", ""}, "a"},
    };
    for (const auto& [parts, expected] : cases)
        EXPECT_EQ(Paths::Join(parts.first, parts.second), expected);
}
} // namespace

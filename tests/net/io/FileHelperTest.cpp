/*
 * Checks FileHelper against real files: building URLs and paths, editing text line by line, and
 * moving, copying, walking and deleting. The fixture owns a temporary folder; tests lay out files
 * with Write, call FileHelper, then look at the disk through Read, Files::Exists and Files::List,
 * so a call is judged by what it left behind as well as by its returned flag. Several tests run
 * their steps in sequence on one tree, so a later check depends on the state an earlier step left
 * and the order must be kept.
 */
#include "net/io/FileHelper.h"

#include "engine/platform/Files.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using Orvel::Files;

// A file that cannot be read gives "<missing>", so a comparison fails with a readable text instead
// of an empty optional.
std::string Read(const std::string& path)
{
    return Files::ReadText(path).value_or("<missing>");
}

class FileHelperTest : public ::testing::Test
{
protected:
    void Write(const std::string& name, const std::string& text)
    {
        // ASSERT_TRUE needs a function returning void, and its failure leaves only this helper:
        // the calling test body carries on.
        ASSERT_TRUE(Files::WriteText(_dir / name, text));
    }
    KfTest::TempFolder _dir;
};

TEST(FileHelperUrlTest, LocalFileUrlsAndCombinedPaths)
{
    EXPECT_EQ(FileHelper::AddLocalFileUrlScheme(""), "file:///");
    EXPECT_EQ(FileHelper::AddLocalFileUrlScheme("/data/a.txt"), "file:///data/a.txt");
    // A missing leading slash is supplied, so the relative and the absolute form give the same
    // URL.
    EXPECT_EQ(FileHelper::AddLocalFileUrlScheme("data/a.txt"), "file:///data/a.txt");

    KfTest::LogCapture log;
    EXPECT_EQ(FileHelper::CombinePaths({"/root", "a", "b/c.txt"}), "/root/a/b/c.txt");
    // An empty part is dropped without doubling the slash and, as the zero line count below shows,
    // without a message.
    EXPECT_EQ(FileHelper::CombinePaths({"/root", "", "c"}), "/root/c");
    EXPECT_EQ(log.Lines().size(), 0u);
    // An absolute part, a backslash or a ".." segment is refused, even "a/..", which would end up
    // back at the root. Each part goes through two calls, yet the total is five warnings, so a bad
    // part is reported once. Dots within a name, as in "b..c", are accepted.
    for (const std::string bad : {"/etc/passwd", "../up", "a/../../b", "a/..", "a\\b"})
    {
        EXPECT_EQ(FileHelper::CombinePaths({"/root", bad}), "") << bad;
        EXPECT_FALSE(FileHelper::IsSafePathPart(bad)) << bad;
    }
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 5);
    EXPECT_TRUE(FileHelper::IsSafePathPart("a/b..c/d.txt"));
}

TEST_F(FileHelperTest, ForEachLineMovesOnByTheActionsResult)
{
    Write("in.txt", "l0\nl1\nl2\nl3\nl4\n");
    struct Case
    {
        int step;
        std::vector<int> visited;
    };
    // The action's result is a number of extra lines to skip: 0 goes to the next line, 1 visits 0,
    // 2 and 4. A negative result ends the walk after the current line and still counts as success.
    // The newline at the end of the file does not produce a sixth line.
    for (const Case& c : std::vector<Case>{{0, {0, 1, 2, 3, 4}}, {1, {0, 2, 4}}, {-1, {0}}})
    {
        std::vector<int> visited;
        EXPECT_TRUE(FileHelper::ForEachLine(_dir / "in.txt",
                                            [&](std::vector<std::string>&, int index)
                                            {
                                                visited.push_back(index);
                                                return c.step;
                                            }));
        EXPECT_EQ(visited, c.visited) << "step " << c.step;
    }

    // The action may edit and insert lines; the result is saved (folder created).
    EXPECT_TRUE(FileHelper::ForEachLine(
        _dir / "in.txt",
        [](std::vector<std::string>& lines, int index)
        {
            if (lines[static_cast<std::size_t>(index)] == "l1")
            {
                // At index 1 the new line lands at index 2, and returning 1 skips it, so the walk
                // resumes with "l2" at index 3. Returning 0 would visit it and give "inserted!".
                // The walk has to follow the grown list, since "l4" now sits at index 5.
                lines.insert(lines.begin() + index + 1, "inserted");
                return 1;
            }
            lines[static_cast<std::size_t>(index)] += "!";
            return 0;
        },
        _dir / "out/saved.txt"));
    EXPECT_EQ(Read(_dir / "out/saved.txt"), "l0!\nl1\ninserted\nl2!\nl3!\nl4!\n");

    KfTest::LogCapture log;
    EXPECT_FALSE(FileHelper::ForEachLine(_dir / "missing.txt", [](auto&, int) { return 0; }));
    EXPECT_EQ(log.Count("Failed to read file: " + (_dir / "missing.txt")), 1) << log.Dump();
}

TEST_F(FileHelperTest, MovesReplaceTheTargetAndAFailedMoveKeepsIt)
{
    Write("src/a.txt", "new a");
    Write("src/sub/deep/b.txt", "new b");
    Write("dst/old.txt", "old");
    // The target is replaced, not merged: old.txt must be gone, and nested folders come along.
    EXPECT_TRUE(FileHelper::SafeMoveDirectory(_dir / "src", _dir / "dst"));
    EXPECT_FALSE(Files::Exists(_dir / "src"));
    EXPECT_EQ(Read(_dir / "dst/sub/deep/b.txt"), "new b");
    EXPECT_FALSE(Files::Exists(_dir / "dst/old.txt"));
    EXPECT_EQ(Files::List(_dir.Path()).size(), 1u) << "no folder set aside is left behind";

    // A move that cannot happen (the source is missing, or the target is inside the source) keeps the
    // target whole.
    KfTest::LogCapture log;
    EXPECT_FALSE(FileHelper::SafeMoveDirectory(_dir / "nothing", _dir / "dst"));
    // Setting the target aside first would take part of the source with it here, so the refusal
    // has to leave both ends as they were.
    EXPECT_FALSE(FileHelper::SafeMoveDirectory(_dir / "dst", _dir / "dst/sub/inner"));
    EXPECT_EQ(Read(_dir / "dst/sub/deep/b.txt"), "new b");
    EXPECT_EQ(Read(_dir / "dst/a.txt"), "new a");
    EXPECT_TRUE(FileHelper::SafeMoveDirectory(_dir / "dst", _dir / "dst")); // already there

    // The folders moved/x do not exist yet, so the move has to create them.
    EXPECT_TRUE(FileHelper::SafeMoveFile(_dir / "dst/a.txt", _dir / "moved/x/a.txt"));
    EXPECT_EQ(Read(_dir / "moved/x/a.txt"), "new a");
    // The previous move took dst/a.txt away, so this one has no source.
    EXPECT_FALSE(FileHelper::SafeMoveFile(_dir / "dst/a.txt", _dir / "moved/again.txt"));
}

TEST_F(FileHelperTest, AMoveThatFailsHalfWayPutsTheOldTargetBack)
{
    // The superuser ignores permission bits, so the move below would succeed and the rollback
    // would not be exercised.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop the superuser";
    Write("ro/src/a.txt", "new");
    Write("target/dst/keep.txt", "old");
    // The old target can be set aside, but the source cannot leave its read-only parent.
    ASSERT_EQ(::chmod((_dir / "ro").c_str(), 0500), 0);
    KfTest::LogCapture log;
    // Mode 0500 removes write permission from the source's parent, which taking an entry out of it
    // requires. The result is held in a variable so that the permission is restored before
    // anything is checked.
    const bool moved = FileHelper::SafeMoveDirectory(_dir / "ro/src", _dir / "target/dst");
    ::chmod((_dir / "ro").c_str(), 0700);
    EXPECT_FALSE(moved);
    EXPECT_EQ(Read(_dir / "target/dst/keep.txt"), "old");
    EXPECT_EQ(Read(_dir / "ro/src/a.txt"), "new");
    EXPECT_EQ(Files::List(_dir / "target").size(), 1u) << "the set-aside copy was put back";
}

TEST_F(FileHelperTest, DirectoryCopyRecursesFiltersAndRefusesItsOwnSubfolder)
{
    Write("src/a.txt", "a");
    Write("src/skip.txt", "skip");
    Write("src/sub/b.txt", "b");
    Write("dst/a.txt", "old a");
    // The filter sees the bare file name as target, also inside a subfolder: src/sub/b.txt arrives
    // as "b.txt" and ends up as dst/sub/renamed.txt. Returning false leaves the file out.
    const auto filter = [](const std::string& source, std::string& target)
    {
        if (source.find("skip") != std::string::npos)
            return false;
        if (target == "b.txt")
            target = "renamed.txt";
        return true;
    };
    EXPECT_TRUE(FileHelper::DirectoryCopy(_dir / "src", _dir / "dst", true, filter));
    EXPECT_EQ(Read(_dir / "dst/a.txt"), "a");
    EXPECT_FALSE(Files::Exists(_dir / "dst/skip.txt"));
    EXPECT_EQ(Read(_dir / "dst/sub/renamed.txt"), "b");
    // Without recursion the subfolder is not even created empty.
    EXPECT_TRUE(FileHelper::DirectoryCopy(_dir / "src", _dir / "flat", false));
    EXPECT_FALSE(Files::Exists(_dir / "flat/sub"));

    KfTest::LogCapture log;
    // Copying into its own subfolder could keep feeding the copy with its own output, so it is
    // refused before the target folder is made. Copying a folder onto itself is refused with the
    // same message.
    EXPECT_FALSE(FileHelper::DirectoryCopy(_dir / "src", _dir / "src/sub/copy", true));
    EXPECT_FALSE(FileHelper::DirectoryCopy(_dir / "src", _dir / "src", true));
    EXPECT_FALSE(Files::Exists(_dir / "src/sub/copy"));
    EXPECT_EQ(log.Count("refused to copy"), 2) << log.Dump();
    // A filter may not send a file outside the target.
    EXPECT_FALSE(FileHelper::DirectoryCopy(_dir / "src", _dir / "esc", false,
                                           [](const std::string&, std::string& target)
                                           {
                                               // Seen from esc this name resolves to the temporary
                                               // folder itself, which is where the check below
                                               // looks.
                                               target = "../escaped.txt";
                                               return true;
                                           }));
    EXPECT_FALSE(Files::Exists(_dir / "escaped.txt"));

    EXPECT_TRUE(FileHelper::SafeMoveDirectoryContents(_dir / "src", _dir / "moved"));
    EXPECT_EQ(Read(_dir / "moved/sub/b.txt"), "b");
    EXPECT_TRUE(Files::List(_dir / "src").empty());
}

TEST_F(FileHelperTest, WalksFilesAndSubfoldersOfExistingFoldersOnly)
{
    Write("d/a.txt", "");
    Write("d/b.log", "");
    Write("d/s1/x", "");
    Write("d/s2/y", "");
    std::vector<std::string> files, dirs;
    FileHelper::ForEachFileInDirectory(
        _dir / "d", [&](const std::string& p) { files.push_back(p); },
        [](const std::string& p) { return p.ends_with(".txt"); });
    FileHelper::ForEachSubDirectory(_dir / "d", [&](const std::string& p) { dirs.push_back(p); });
    // Directory listings come in no particular order, so the names are sorted before they are
    // compared.
    std::sort(dirs.begin(), dirs.end());
    EXPECT_EQ(files, std::vector<std::string>{_dir / "d/a.txt"});
    EXPECT_EQ(dirs, (std::vector<std::string>{_dir / "d/s1", _dir / "d/s2"}));
    int calls = 0;
    // A folder that does not exist is walked as if it were empty.
    FileHelper::ForEachFileInDirectory(_dir / "none", [&](const std::string&) { ++calls; });
    EXPECT_EQ(calls, 0);

    EXPECT_TRUE(FileHelper::WriteTextFile(_dir / "w/x/y.txt", "text"));
    EXPECT_EQ(Read(_dir / "w/x/y.txt"), "text");
    EXPECT_TRUE(FileHelper::SafeDeleteDirectory(_dir / "w", true));
    // Its folder was deleted one line earlier; a file that is already gone counts as deleted.
    EXPECT_TRUE(FileHelper::SafeDeleteFile(_dir / "w/none.txt"));
    KfTest::LogCapture log;
    // The flag permits deleting a folder with contents. Without it a filled folder is refused and
    // its files stay.
    EXPECT_FALSE(FileHelper::SafeDeleteDirectory(_dir / "d", false));
    EXPECT_TRUE(Files::Exists(_dir / "d/a.txt"));
}
} // namespace

/*
 * Exercises file reading, writing, listing, copying, moving and deleting on a real disk, inside a
 * temporary folder. Ordinary tests check results and contents; a table of failing operations then
 * runs each one twice, once without an error string, where a warning must be logged, and once with
 * one, where the reason goes to the caller and the log stays silent. The last test blocks the
 * temporary file that an atomic write goes through and checks that the old content survives.
 */
#include "engine/platform/Files.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{
using Orvel::Files;

class FilesTest : public ::testing::Test
{
protected:
    // Joining with / gives the full path of an entry inside the folder.
    KfTest::TempFolder _dir;
};

TEST_F(FilesTest, WritesAndReadsBackInBothModesCreatingFolders)
{
    for (const auto mode : {Files::WriteMode::ATOMIC, Files::WriteMode::DIRECT})
    {
        const std::string path = _dir / "a/b/c.bin";
        // Zero bytes would cut the data short if it were handled as a C string, and 10 and 13
        // would change under text-mode line ending conversion.
        const std::vector<std::uint8_t> bytes = {0, 1, 2, 255, 0, 10, 13};
        // Neither a nor a/b exists yet, so the write has to create both.
        ASSERT_TRUE(Files::WriteBytes(path, bytes, mode));
        EXPECT_EQ(Files::ReadBytes(path), bytes);
        // Replacing with shorter content leaves nothing of the old one.
        ASSERT_TRUE(Files::WriteText(path, "xy", mode));
        EXPECT_EQ(Files::ReadText(path), "xy");
        // The file held 7 bytes before; without truncation 5 old ones would remain after "xy".
        EXPECT_EQ(Files::Size(path), 2);
        // No temporary file may be left beside the target in either mode.
        EXPECT_FALSE(Files::Exists(path + Files::TEMP_SUFFIX));
        // Removes the folders so that the second mode has to create them again.
        ASSERT_TRUE(Files::DeleteDirectory(_dir / "a", true));
    }
}

TEST_F(FilesTest, AppendsToNewAndExistingFiles)
{
    const std::string path = _dir / "log/lines.txt";
    // The first append creates both the folder and the file; the second must extend it and not
    // replace it.
    ASSERT_TRUE(Files::AppendText(path, "one\n"));
    ASSERT_TRUE(Files::AppendText(path, "two\n"));
    EXPECT_EQ(Files::ReadText(path), "one\ntwo\n");
}

TEST_F(FilesTest, ListsEntriesByKind)
{
    ASSERT_TRUE(Files::WriteText(_dir / "f1.txt", "1"));
    ASSERT_TRUE(Files::WriteText(_dir / "f2.txt", "2"));
    ASSERT_TRUE(Files::CreateDirectory(_dir / "sub/deeper"));

    // The order of directory entries depends on the file system, so the list is sorted before
    // comparing.
    auto sorted = [](std::vector<std::string> v)
    {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(Files::List(_dir.Path(), Files::EntryKind::FILES)),
              (std::vector<std::string>{_dir / "f1.txt", _dir / "f2.txt"}));
    EXPECT_EQ(Files::List(_dir.Path(), Files::EntryKind::DIRECTORIES),
              std::vector<std::string>{_dir / "sub"});
    // Two files and "sub" make 3. "sub/deeper" is not counted, so listing does not descend into
    // subfolders.
    EXPECT_EQ(Files::List(_dir.Path()).size(), 3u);
}

TEST_F(FilesTest, CopiesOverExistingTargetsAndMovesFilesAndFolders)
{
    ASSERT_TRUE(Files::WriteText(_dir / "src.txt", "new"));
    ASSERT_TRUE(Files::WriteText(_dir / "out/dst.txt", "old and longer"));
    // The target is longer than the source, so leftovers of the old text would show in the next
    // check.
    ASSERT_TRUE(Files::Copy(_dir / "src.txt", _dir / "out/dst.txt"));
    EXPECT_EQ(Files::ReadText(_dir / "out/dst.txt"), "new");
    // The target's folders do not exist and are created by the copy.
    ASSERT_TRUE(Files::Copy(_dir / "src.txt", _dir / "made/on/demand.txt"));
    EXPECT_TRUE(Files::IsFile(_dir / "made/on/demand.txt"));

    // The target exists already; a move replaces it and removes the source.
    ASSERT_TRUE(Files::Move(_dir / "src.txt", _dir / "out/dst.txt"));
    EXPECT_FALSE(Files::Exists(_dir / "src.txt"));
    EXPECT_EQ(Files::ReadText(_dir / "out/dst.txt"), "new");

    // A whole folder moves with its content, and the missing parent "moved" is created on the way.
    ASSERT_TRUE(Files::Move(_dir / "out", _dir / "moved/out"));
    EXPECT_TRUE(Files::IsFile(_dir / "moved/out/dst.txt"));
    EXPECT_FALSE(Files::Exists(_dir / "out"));
}

TEST_F(FilesTest, DeletingWhatIsNotThereSucceedsQuietly)
{
    KfTest::LogCapture log;
    // The wanted end state already holds, so this counts as success and logs nothing.
    EXPECT_TRUE(Files::DeleteFile(_dir / "never"));
    EXPECT_TRUE(Files::DeleteDirectory(_dir / "never", false));
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();

    ASSERT_TRUE(Files::WriteText(_dir / "full/x.txt", "x"));
    // The true argument allows removal of a folder with content; with false the same call fails,
    // as DeleteNonEmptyFolder in the table below shows.
    EXPECT_TRUE(Files::DeleteDirectory(_dir / "full", true));
    EXPECT_FALSE(Files::Exists(_dir / "full"));
}

// Every failing operation: false or none, exactly one warning, and nothing changed on disk.
struct FailureCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    // Returns true if the operation succeeded. A null string asks for a logged warning, a non-null
    // one receives the reason instead.
    std::function<bool(const KfTest::TempFolder&, std::string*)> run;
};

class FilesFailureTest : public FilesTest, public ::testing::WithParamInterface<FailureCase>
{
protected:
    // The file and folder that the cases read, collide with or try to replace. Their contents are
    // compared again after both runs.
    void SetUp() override
    {
        ASSERT_TRUE(Files::WriteText(_dir / "file.txt", "content"));
        ASSERT_TRUE(Files::WriteText(_dir / "folder/inside.txt", "inside"));
    }
};

TEST_P(FilesFailureTest, FailsWithOneWarningOrTheReasonAndChangesNothing)
{
    {
        // Each run has its own block, so this capture has ended before the second one starts
        // counting.
        KfTest::LogCapture log;
        EXPECT_FALSE(GetParam().run(_dir, nullptr));
        EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1) << log.Dump();
        // Together with the count above this rules out extra lines of any other type.
        EXPECT_EQ(log.Lines().size(), 1u) << log.Dump();
        EXPECT_TRUE(log.Contains("[Files] "));
    }
    {
        KfTest::LogCapture log;
        std::string error;
        EXPECT_FALSE(GetParam().run(_dir, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(log.Lines().empty()) << log.Dump();
    }
    EXPECT_EQ(Files::ReadText(_dir / "file.txt"), "content");
    EXPECT_EQ(Files::ReadText(_dir / "folder/inside.txt"), "inside");
}

// Each entry turns its result into "did it succeed": reads use has_value, and listings count as
// success when they return entries. Linux's /dev/full can be opened but fails every write for lack
// of space, which exercises errors that appear only after opening. Direct mode is used there so
// that the device itself is written.
const FailureCase FAILURES[] = {
    {"ReadMissing", [](auto& d, auto* e) { return Files::ReadBytes(d / "missing", e).has_value(); }},
    {"ReadFolder", [](auto& d, auto* e) { return Files::ReadText(d / "folder", e).has_value(); }},
    {"WriteUnderAFile",
     [](auto& d, auto* e) { return Files::WriteText(d / "file.txt/x", "y", Files::WriteMode::ATOMIC, e); }},
    {"WriteOverFolder",
     [](auto& d, auto* e) { return Files::WriteText(d / "folder", "y", Files::WriteMode::ATOMIC, e); }},
    {"WriteEmptyPath", [](auto&, auto* e) { return Files::WriteText("", "y", Files::WriteMode::DIRECT, e); }},
    {"WriteFullDevice",
     [](auto&, auto* e) { return Files::WriteText("/dev/full", "y", Files::WriteMode::DIRECT, e); }},
    {"AppendFullDevice", [](auto&, auto* e) { return Files::AppendText("/dev/full", "y", e); }},
    {"ListMissing",
     [](auto& d, auto* e) { return !Files::List(d / "missing", Files::EntryKind::ALL, e).empty(); }},
    {"ListFile",
     [](auto& d, auto* e) { return !Files::List(d / "file.txt", Files::EntryKind::ALL, e).empty(); }},
    {"CreateDirectoryOverFile", [](auto& d, auto* e) { return Files::CreateDirectory(d / "file.txt", e); }},
    {"CopyMissing", [](auto& d, auto* e) { return Files::Copy(d / "missing", d / "to", e); }},
    {"CopyFolder", [](auto& d, auto* e) { return Files::Copy(d / "folder", d / "to", e); }},
    {"CopyUnderAFile", [](auto& d, auto* e) { return Files::Copy(d / "file.txt", d / "file.txt/to", e); }},
    {"MoveMissing", [](auto& d, auto* e) { return Files::Move(d / "missing", d / "to", e); }},
    {"MoveFolderOverFile", [](auto& d, auto* e) { return Files::Move(d / "folder", d / "file.txt", e); }},
    {"DeleteFileOnFolder", [](auto& d, auto* e) { return Files::DeleteFile(d / "folder", e); }},
    {"DeleteFolderOnFile", [](auto& d, auto* e) { return Files::DeleteDirectory(d / "file.txt", true, e); }},
    {"DeleteNonEmptyFolder", [](auto& d, auto* e) { return Files::DeleteDirectory(d / "folder", false, e); }},
};

// Uses the case names in place of the default index, so a failure reads as ReadMissing and not as
// 0.
INSTANTIATE_TEST_SUITE_P(Cases, FilesFailureTest, ::testing::ValuesIn(FAILURES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilesTest, AFailedAtomicWriteKeepsTheOldFileWhole)
{
    // A folder in the temporary file's place makes the write fail after the target exists.
    const std::string path = _dir / "store.json";
    ASSERT_TRUE(Files::WriteText(path, "old"));
    // The child keeps the folder from being empty, so a plain remove cannot clear it out of the
    // way.
    ASSERT_TRUE(Files::CreateDirectory(path + Files::TEMP_SUFFIX + "/blocker"));
    KfTest::LogCapture log;
    // No mode is passed, so this also shows that the default one goes through the temporary file.
    EXPECT_FALSE(Files::WriteText(path, "new"));
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1);
    EXPECT_EQ(Files::ReadText(path), "old");
}
} // namespace

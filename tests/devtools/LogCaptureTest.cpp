/*
 * Checks four ways of keeping log messages: a fixed-size character ring, a recycled pool of lines,
 * a file writer, and an engine component that mirrors the log into a file. The ring is read back
 * as tagged strings in visiting order. Files are read back from disk, so text sent through the
 * writer has to be flushed or closed before a check can see it. LogCapture objects record what the
 * tested classes themselves log, such as a refused message or a file that cannot be created.
 */
#include "FakeRealTime.h"

#include "devtools/log/DebugLogSerializer.h"
#include "devtools/log/LogBuffer.h"
#include "devtools/log/LogData.h"
#include "devtools/log/LogFileWriter.h"

#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"

#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using KorvaEngine::LogBuffer;

namespace
{
// All three callbacks append to one list, so the result keeps the order in which the buffer visits
// its entries, and the prefix keeps the type. Each text is copied because a string_view does not
// own its characters.
std::vector<std::string> BufferEntries(const LogBuffer& buffer)
{
    std::vector<std::string> out;
    buffer.ForEachEntry([&](std::string_view t) { out.push_back("M:" + std::string(t)); },
                        [&](std::string_view t) { out.push_back("W:" + std::string(t)); },
                        [&](std::string_view t) { out.push_back("E:" + std::string(t)); });
    return out;
}

// An unreadable file gives "<missing>", so a comparison fails with a readable value instead of
// throwing on an empty optional.
std::string FileText(const std::string& path)
{
    return Orvel::Files::ReadText(path).value_or("<missing>");
}
} // namespace

TEST(LogBufferTest, RingTakesWhatFitsAndDropsOldestFirst)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<char, std::string>> logged;
        std::vector<std::string> expected;
        int drops;
        int errors;
    };
    const std::string s28(28, 'x');
    const std::string s29(29, 'y');
    // An entry takes three characters more than its text. So 28 makes 31 and fits, while 29 makes
    // 32 and is refused with an error, dropping nothing. Three texts of 9 need 36, so the first
    // goes and 24 remain. In the last case 26 + 14 pushes out one entry, leaving 27, and 27 + 8
    // pushes out another, leaving 22.
    const Case cases[] = {
        {"28 characters fit a ring of 32", {{'M', s28}}, {"M:" + s28}, 0, 0},
        {"29 do not", {{'M', s29}}, {}, 0, 1},
        {"the oldest is dropped first",
         {{'M', "aaaaaaaaa"}, {'W', "bbbbbbbbb"}, {'E', "ccccccccc"}},
         {"W:bbbbbbbbb", "E:ccccccccc"},
         1,
         0},
        // 13 + 13 characters, then entries that run across the end of the ring.
        {"entries across the end are read whole",
         {{'M', "0123456789"}, {'M', "abcdefghij"}, {'W', "KLMNOPQRSTU"}, {'E', "vwxyz"}},
         {"W:KLMNOPQRSTU", "E:vwxyz"},
         2,
         0},
    };
    for (const Case& c : cases)
    {
        // A new capture and a new buffer for each case, so drops and errors count from zero.
        KfTest::LogCapture log;
        LogBuffer buffer(LogBuffer::EBufferSize::TEST);
        for (const auto& [type, text] : c.logged)
        {
            if (type == 'M')
                buffer.Log(text);
            else if (type == 'W')
                buffer.LogWarning(text);
            else
                buffer.LogError(text);
        }
        EXPECT_EQ(BufferEntries(buffer), c.expected) << c.name;
        EXPECT_EQ(buffer._pDropCount(), c.drops) << c.name;
        EXPECT_EQ(log.Count("[LogBuffer] message too long"), c.errors) << c.name;
        EXPECT_LE(buffer._pUsedChars(), 32) << c.name;
    }
}

TEST(LogBufferTest, ManyWrapsKeepTheNewestInOrder)
{
    LogBuffer buffer(LogBuffer::EBufferSize::TEST);
    for (int i = 0; i < 100; ++i)
        buffer.Log("m" + std::to_string(i));
    const auto entries = BufferEntries(buffer);
    // Fatal on purpose: back() on an empty vector is undefined.
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back(), "M:m99");
    // substr(3) skips "M:m", so "M:m99" gives 99. Each number must be one above its predecessor,
    // which shows that no entry between the oldest survivor and the newest was lost.
    for (std::size_t i = 1; i < entries.size(); ++i)
        EXPECT_EQ(std::stoi(entries[i].substr(3)), std::stoi(entries[i - 1].substr(3)) + 1);
}

TEST(LogBufferTest, TimeStampsAndReplayIntoTheLog)
{
    KfTest::FakeRealTime clock;
    clock.Set(12.5);
    LogBuffer buffer(LogBuffer::EBufferSize::_1K, true);
    buffer.Log("hello");
    buffer.LogWarning("careful");
    EXPECT_EQ(BufferEntries(buffer), (std::vector<std::string>{"M:@12.5: hello", "W:@12.5: careful"}));

    // Created after the logging above, so the two captured lines can come only from the replay.
    KfTest::LogCapture log;
    buffer.DumpToOrvelLog("[old] ");
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "[old] @12.5: hello");
    EXPECT_EQ(lines[1].type, Orvel::LogType::Warning);
    EXPECT_TRUE(BufferEntries(buffer).empty()); // cleared after the replay
    EXPECT_EQ(LogBuffer::GetBufferSizeInChars(LogBuffer::EBufferSize::_1M), 1 << 20);
}

TEST(LogDataTest, FullPoolAnnouncesTheRecycledLineBeforeRefillingIt)
{
    // Room for three lines, with the short form of a message cut to four characters.
    KorvaEngine::LogData data(3, 4);
    std::vector<std::string> events;
    data._pOnLineRemoved()._pOnEvent().Add([&](const KorvaEngine::LogData::ILine& line)
                                           { events.push_back("removed " + line._pFullMessage()); });
    data._pOnLineAdded()._pOnEvent().Add([&](const KorvaEngine::LogData::ILine& line)
                                         { events.push_back("added " + line._pFullMessage()); });
    for (const char* message : {"one", "two", "three", "four-long"})
        data.OnLog(message, "trace", Orvel::LogType::Log);
    // The fourth message finds the pool full, so the oldest line is reused. Its removal is
    // announced while it still holds "one"; if it were refilled first, listeners would be told
    // that "four-long" had gone. The handlers store the text, not the line, because line objects
    // are reused.
    EXPECT_EQ(events, (std::vector<std::string>{"added one", "added two", "added three", "removed one",
                                                "added four-long"}));
    ASSERT_NE(data._pLastLine(), nullptr);
    EXPECT_EQ(data._pLastLine()->_pPartMessage(), "four");

    std::vector<std::string> order;
    data.ForEachLine([&](const KorvaEngine::LogData::ILine& line) { order.push_back(line._pFullMessage()); });
    EXPECT_EQ(order, (std::vector<std::string>{"two", "three", "four-long"}));

    events.clear();
    data.Reset();
    // Reset announces each remaining line too, oldest first, so a listener that mirrors the lines
    // ends up empty as well.
    EXPECT_EQ(events, (std::vector<std::string>{"removed two", "removed three", "removed four-long"}));
    EXPECT_EQ(data._pLastLine(), nullptr);
}

TEST(LogDataTest, FilterPauseAndRefusedPool)
{
    KorvaEngine::LogData data(4, 10);
    // The filter returns true for what is to be kept, so plain messages are turned away here.
    data._pLineFilter([](std::string_view, std::string_view, Orvel::LogType type)
                      { return type != Orvel::LogType::Log; });
    data.OnLog("plain", "", Orvel::LogType::Log);
    data.OnLog("warned", "", Orvel::LogType::Warning);
    data._pIsLoggingPaused(true);
    data.OnLog("paused", "", Orvel::LogType::Error);
    EXPECT_EQ(data._pLineCount(), 1);
    EXPECT_EQ(data._pLastLine()->_pFullMessage(), "warned");

    // Must exist before the next line, because the constructor itself reports the refused size.
    KfTest::LogCapture log;
    KorvaEngine::LogData refused(0, 10);
    EXPECT_EQ(log.Count("[LogData] "), 1);
    refused.OnLog("nowhere", "", Orvel::LogType::Error); // no crash, nothing kept
    EXPECT_EQ(refused._pLineCount(), 0);
    EXPECT_EQ(refused._pLastLine(), nullptr);
}

TEST(LogFileWriterTest, EntryBytesKeepPreviousRunAndOwnerOnly)
{
    KfTest::TempFolder folder;
    const std::string path = folder / "OrvelLog.txt";
    ASSERT_TRUE(Orvel::Files::WriteText(path, "last run"));

    KorvaEngine::LogFileWriter writer;
    ASSERT_TRUE(writer.Open(path));
    // CallerLine picks the second line of a trace, here "B". A trace of a single line yields
    // nothing, so the second entry has just its message and the blank line that ends an entry.
    writer.WriteEntry("Boom", KorvaEngine::LogFileWriter::CallerLine("A\nB\nC"));
    writer.WriteEntry("plain", KorvaEngine::LogFileWriter::CallerLine("single line"));
    writer.Flush();
    EXPECT_EQ(FileText(path), "Boom\r\nB\r\n\r\nplain\r\n\r\n");
    EXPECT_EQ(FileText(path + ".previous"), "last run");

    // The struct keyword is required, since a function named stat hides the type.
    struct stat info
    {
    };
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask removes the file-type bits from st_mode and leaves the permissions: read and write
    // for the owner, nothing for anyone else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    writer.Close();
    writer.WriteEntry("after close"); // dropped
    EXPECT_EQ(FileText(path).find("after close"), std::string::npos);
}

TEST(LogFileWriterTest, RefusesSymbolicLinkAndRotatesAtTheLimit)
{
    KfTest::TempFolder folder;
    const std::string target = folder / "elsewhere.txt";
    const std::string link = folder / "OrvelLog.txt";
    ASSERT_TRUE(Orvel::Files::WriteText(target, "precious"));
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    {
        KfTest::LogCapture log;
        KorvaEngine::LogFileWriter writer;
        EXPECT_FALSE(writer.Open(link));
        EXPECT_FALSE(writer.IsOpen());
        EXPECT_EQ(log.Count("Cannot create the log file"), 1);
    }
    // Opening through the link would have emptied or moved the file it points to.
    EXPECT_EQ(FileText(target), "precious");

    const std::string path = folder / "rotating.txt";
    KorvaEngine::LogFileWriter writer;
    ASSERT_TRUE(writer.Open(path, 16));
    writer.WriteEntry("0123456789"); // 14 bytes
    writer.WriteEntry("abcdefghij"); // passes 16: moved aside
    writer.Flush();
    // Each entry is 10 characters plus two line ends, 14 bytes. The second brings the file to 28,
    // past 16, and only then is it moved to ".1", so an entry is never split between files. The
    // new file opens with a note pointing to the earlier one.
    EXPECT_EQ(FileText(path + ".1"), "0123456789\r\n\r\nabcdefghij\r\n\r\n");
    EXPECT_NE(FileText(path).find("earlier lines are in"), std::string::npos);
}

TEST(LogFileWriterTest, ErrorsRaisedWhileWritingDoNotReenterTheWriter)
{
    KfTest::TempFolder folder;
    KfTest::LogCapture log;
    KorvaEngine::LogFileWriter writer;
    const auto id = Orvel::LogSettings::OnMessage().Add([&writer](Orvel::LogType, std::string_view message)
                                                        { writer.WriteEntry(message); });
    // The failure is logged while the writer holds its lock; the handler must not wait for it.
    EXPECT_FALSE(writer.Open(folder / "missing/folder/log.txt"));
    // The handler holds a reference to the local writer, so it has to be removed before the writer
    // is destroyed.
    Orvel::LogSettings::OnMessage().Remove(id);
    EXPECT_EQ(log.Count("Cannot create the log file"), 1);
}

class DebugLogSerializerTest : public KfTest::EngineFixture
{
protected:
    // _folder is a member, so it is already constructed when this body runs and its path can be
    // used.
    DebugLogSerializerTest() { Orvel::Paths::Configure({_folder.Path(), "", ""}); }
    ~DebugLogSerializerTest() override { Orvel::Paths::Configure({}); }
    KfTest::TempFolder _folder;
};

TEST_F(DebugLogSerializerTest, MirrorsTheLogAndClosesWithAFinalEntry)
{
    KfTest::LogCapture quiet;
    auto* serializer = scene().CreateObject("log")->AddComponent<KorvaEngine::DebugLogSerializer>();
    Step();
    const std::string path = KorvaEngine::DebugLogSerializer::_sLogFilePath();
    EXPECT_EQ(path, _folder / "OrvelLog.txt");
    Orvel::LogWarning("something odd");
    Step(); // flushed after the frame
    EXPECT_EQ(FileText(path), "something odd\r\n\r\n");

    serializer->OnApplicationFocus(true);
    // No Step follows, so quitting must itself get the pending text onto disk. It also ends the
    // mirroring, which is why "too late" does not appear.
    serializer->OnApplicationQuit();
    Orvel::Log("too late");
    EXPECT_EQ(FileText(path), "something odd\r\n\r\nApplication was paused!\r\n\r\n"
                              "External Message Handler destroyed [OnApplicationQuit]\r\n\r\n");
}

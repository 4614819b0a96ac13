/*
 * Exercises the preference store against real files in a temporary folder, mostly by writing with
 * one store and reading back through a second one on the same path. A store loads its file when
 * constructed, changes stay in memory until Flush, and a fresh store therefore shows just what
 * reached the disk. Further tests cover blocked writes, unusable files, the static Prefs facade,
 * and a child process killed while it flushes. Where logging matters, a LogCapture is opened
 * before the call under test, since loading alone can already warn.
 */
#include "engine/platform/PreferenceStore.h"

#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <limits>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
using Orvel::Files;
using Orvel::PreferenceStore;

class PreferenceStoreTest : public ::testing::Test
{
protected:
    std::string StorePath() const { return _dir / "prefs.json"; }
    KfTest::TempFolder _dir;
};

TEST_F(PreferenceStoreTest, ValuesSurviveAFlushAndReload)
{
    {
        PreferenceStore store(StorePath());
        store.SetInt("BEST_SCORE", 1234);
        store.SetInt("min", std::numeric_limits<int>::min());
        // 0.1f has no exact binary form, so reading back the same float needs enough digits in the
        // file. denorm_min is the smallest positive float and would be lost by rounding to zero.
        store.SetFloat("volume", 0.1f);
        store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        // JSON has no number for NaN or infinity, so the store has to write these in some other
        // form.
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store.SetFloat("-inf", -std::numeric_limits<float>::infinity());
        store.SetString("name", "Zoë \"quoted\"\n\ttabbed");
        store.SetString("empty", "");
        ASSERT_TRUE(store.Flush());
        EXPECT_FALSE(store.IsDirty());
    }
    PreferenceStore reloaded(StorePath());
    EXPECT_EQ(reloaded.Count(), 8u);
    EXPECT_EQ(reloaded.GetInt("BEST_SCORE"), 1234);
    EXPECT_EQ(reloaded.GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(reloaded.GetFloat("volume"), 0.1f); // exactly, not approximately
    EXPECT_EQ(reloaded.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    // NaN compares unequal even to itself, so EXPECT_EQ could not pass here.
    EXPECT_TRUE(std::isnan(reloaded.GetFloat("nan")));
    EXPECT_EQ(reloaded.GetFloat("-inf"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(reloaded.GetString("name"), "Zoë \"quoted\"\n\ttabbed");
    // HasKey tells a stored empty string from a missing key, which reading the value might not.
    EXPECT_TRUE(reloaded.HasKey("empty"));
}

TEST_F(PreferenceStoreTest, AKeyHoldsOneKindAndOtherKindsReadTheDefault)
{
    PreferenceStore store(StorePath());
    store.SetInt("k", 7);
    // No conversion takes place: the stored 7 does not come back as 7.0f or "7", the caller's
    // default does.
    EXPECT_EQ(store.GetFloat("k", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("k", "dflt"), "dflt");
    // Setting another kind replaces the old entry, so the int 7 is gone and the next GetInt gives
    // -5.
    store.SetString("k", "text");
    EXPECT_EQ(store.GetInt("k", -5), -5);
    EXPECT_EQ(store.GetString("k"), "text");
    EXPECT_EQ(store.GetInt("absent", 42), 42);
}

TEST_F(PreferenceStoreTest, DeletionsReachTheDiskOnlyOnFlush)
{
    PreferenceStore store(StorePath());
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    ASSERT_TRUE(store.Flush());

    store.DeleteKey("a");
    EXPECT_FALSE(store.HasKey("a"));
    // The temporary store reads the file again, so it still sees the key that the first store has
    // dropped from memory.
    EXPECT_TRUE(PreferenceStore(StorePath()).HasKey("a"));
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(PreferenceStore(StorePath()).HasKey("a"));

    store.DeleteAll();
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(PreferenceStore(StorePath()).Count(), 0u);
}

TEST_F(PreferenceStoreTest, AnUnchangedStoreWritesNothing)
{
    PreferenceStore store(StorePath());
    // Flushing a clean store succeeds without creating a file, so a true result does not mean that
    // the file exists.
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(Files::Exists(StorePath()));
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Flush());
    store.SetInt("a", 1); // same value: still clean
    EXPECT_FALSE(store.IsDirty());
}

TEST_F(PreferenceStoreTest, AFailedWriteKeepsTheValuesAndTriesAgainNextFlush)
{
    // The store's folder is blocked by a file, so the write cannot happen.
    ASSERT_TRUE(Files::WriteText(_dir / "blocked", "a file where the folder should be"));
    PreferenceStore store(_dir / "blocked/prefs.json");
    store.SetInt("level", 9);
    {
        KfTest::LogCapture log;
        EXPECT_FALSE(store.Flush());
        EXPECT_EQ(log.Count(Orvel::LogType::Error), 1) << log.Dump();
        // Together with the count above, this rules out extra lines of other kinds: one failed
        // flush gives one line in all.
        EXPECT_EQ(log.Lines().size(), 1u) << log.Dump();
    }
    EXPECT_EQ(store.GetInt("level"), 9);
    // Staying dirty is what makes the next Flush try again; a store marked clean here would skip
    // the write and lose the value.
    EXPECT_TRUE(store.IsDirty());

    // With the blocking file gone, the same store saves without any new Set call, and the missing
    // folder is created on the way.
    ASSERT_TRUE(Files::DeleteFile(_dir / "blocked"));
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(PreferenceStore(_dir / "blocked/prefs.json").GetInt("level"), 9);
}

TEST_F(PreferenceStoreTest, AFolderInTheStoresPlaceIsLeftAloneAndSavingFails)
{
    // Creating the subfolder also creates its parent, so StorePath() itself is now a folder with
    // something in it.
    ASSERT_TRUE(Files::CreateDirectory(StorePath() + "/user-stuff"));
    // Opened before the store, because the warning comes from the constructor.
    KfTest::LogCapture log;
    PreferenceStore store(StorePath());
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1) << log.Dump();
    store.SetInt("a", 1);
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 1) << log.Dump();
    EXPECT_TRUE(Files::IsDirectory(StorePath() + "/user-stuff"));
    // Unlike an unreadable file, a folder is not moved aside under the corrupt suffix.
    EXPECT_FALSE(Files::Exists(StorePath() + PreferenceStore::CORRUPT_SUFFIX));
}

TEST_F(PreferenceStoreTest, ALeftoverTemporaryFileIsIgnored)
{
    {
        PreferenceStore store(StorePath());
        store.SetInt("a", 1);
        ASSERT_TRUE(store.Flush());
    }
    // The text breaks off inside a key, so a store that read it could not parse it. The value 1
    // and the empty log show that only the real file was used.
    ASSERT_TRUE(Files::WriteText(StorePath() + Files::TEMP_SUFFIX, "{\"half writ", Files::WriteMode::DIRECT));
    KfTest::LogCapture log;
    PreferenceStore store(StorePath());
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
}

// Store files that must not be trusted: one warning, the file kept aside, an empty store that saves well.
class PreferenceStoreCorruptTest : public PreferenceStoreTest,
                                   public ::testing::WithParamInterface<const char*>
{
};

TEST_P(PreferenceStoreCorruptTest, IsKeptAsideAndTheStoreStartsEmpty)
{
    // Each parameter is the whole text of a store file.
    const std::string content = GetParam();
    ASSERT_TRUE(Files::WriteText(StorePath(), content));
    {
        KfTest::LogCapture log;
        PreferenceStore store(StorePath());
        EXPECT_EQ(store.Count(), 0u);
        EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1) << log.Dump();
        EXPECT_EQ(log.Lines().size(), 1u) << log.Dump();
        EXPECT_EQ(Files::ReadText(StorePath() + PreferenceStore::CORRUPT_SUFFIX), content);
        // The bad file was moved, not copied: its text is now under the corrupt suffix and the
        // store's own path is free for the next flush.
        EXPECT_FALSE(Files::Exists(StorePath()));

        store.SetInt("fresh", 1);
        ASSERT_TRUE(store.Flush());
    }
    // A second capture, opened after the first has ended, shows that the file written by the
    // recovered store loads without a warning.
    KfTest::LogCapture log;
    EXPECT_EQ(PreferenceStore(StorePath()).GetInt("fresh"), 1);
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
}

// The first three cannot be parsed; the third stops two closing braces short. The others are valid
// JSON with a wrong root, version, container, entry or value. 4294967296 is 2^32, which a plain
// narrowing to a 32-bit int would turn into 0, so the range has to be checked before the
// conversion.
INSTANTIATE_TEST_SUITE_P(Files, PreferenceStoreCorruptTest,
                         ::testing::Values("", "garbage", "{\"version\":1,\"values\":{\"a\":{\"int\":1}",
                                           "[1,2,3]", "{\"values\":{}}", "{\"version\":2,\"values\":{}}",
                                           "{\"version\":1,\"values\":[]}",
                                           "{\"version\":1,\"values\":{\"a\":5}}",
                                           "{\"version\":1,\"values\":{\"a\":{\"int\":1.5}}}",
                                           "{\"version\":1,\"values\":{\"a\":{\"int\":4294967296}}}",
                                           "{\"version\":1,\"values\":{\"a\":{\"float\":\"lots\"}}}",
                                           "{\"version\":1,\"values\":{\"a\":{\"text\":1,\"int\":2}}}",
                                           "{\"version\":1,\"values\":{\"a\":{\"colour\":\"red\"}}}"));

TEST(PrefsTest, TheFacadeWorksOnTheStoreItOpened)
{
    KfTest::TempFolder dir;
    // Prefs is static and works on one current store, which each Open replaces.
    Orvel::Prefs::Open(dir / "game.json");
    Orvel::Prefs::SetInt("SAVE_LEVEL", 3);
    Orvel::Prefs::SetString("sound", "on");
    EXPECT_TRUE(Orvel::Prefs::Save());
    Orvel::Prefs::DeleteKey("sound");
    Orvel::Prefs::Open(dir / "game.json"); // unsaved deletion is dropped
    EXPECT_EQ(Orvel::Prefs::GetInt("SAVE_LEVEL", 0), 3);
    EXPECT_TRUE(Orvel::Prefs::HasKey("sound"));
    Orvel::Prefs::DeleteAll();
    EXPECT_TRUE(Orvel::Prefs::Save());
    // Read through a separate store, so the result comes from the disk and not from the facade's
    // memory.
    EXPECT_EQ(PreferenceStore(dir / "game.json").Count(), 0u);
    Orvel::Prefs::Open(dir / "unused.json"); // leave no store pointing into the deleted folder
}

// A process killed at any moment of its flushes leaves a store that loads with one whole generation of
// values: never a mix, never a corrupt file.
TEST_F(PreferenceStoreTest, AKilledWriterNeverLeavesAHalfWrittenStore)
{
    constexpr int KEYS = 40;
    constexpr int ROUNDS = 300;
    constexpr int FLUSHES_PER_CHILD = 200;
    // 40 texts with 200 padding characters each put at least 8000 bytes in the file.
    const std::string padding(200, 'p'); // make each write span several blocks

    // Returns the generation that all keys agree on, or -2 for a mix. An empty store also ends in
    // -2: its missing ints agree on the default -1, but the missing text does not match. Both fall
    // below the starting generation 0, so the range check in the loop catches them.
    auto generationOf = [&](const PreferenceStore& store)
    {
        const int generation = store.GetInt("generation", -1);
        for (int k = 0; k < KEYS; ++k)
        {
            const std::string key = "key" + std::to_string(k);
            if (store.GetInt(key, -1) != generation ||
                store.GetString(key + "text") != std::to_string(generation) + padding)
                return -2;
        }
        return generation;
    };
    // Stamps the same number on all entries before a single flush, so entries from two different
    // flushes can be told apart.
    auto writeGeneration = [&](PreferenceStore& store, int generation)
    {
        store.SetInt("generation", generation);
        for (int k = 0; k < KEYS; ++k)
        {
            const std::string key = "key" + std::to_string(k);
            store.SetInt(key, generation);
            store.SetString(key + "text", std::to_string(generation) + padding);
        }
        return store.Flush();
    };

    {
        // Generation 0 is on disk before the first child starts, so a child killed before its
        // first flush still leaves a complete store.
        PreferenceStore store(StorePath());
        ASSERT_TRUE(writeGeneration(store, 0));
    }
    // The fixed seed repeats the same delays in each run, though the point a child has reached by
    // then still depends on scheduling.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicros(0, 10000);
    int generation = 0;
    int interrupted = 0;
    for (int round = 0; round < ROUNDS; ++round)
    {
        // Every fourth round waits until the child's first flush has landed before the random delay, so the
        // store makes progress however slow the machine (a sanitizer build under load starts slowly).
        const bool waitForFirstFlush = round % 4 == 0;
        // Lets the child report its first flush; both sides close the end they do not use.
        int ready[2] = {-1, -1};
        ASSERT_EQ(::pipe(ready), 0);
        // The child has to leave through _exit. Returning normally would run the rest of the test
        // in a second process and destroy its copy of _dir, the folder the parent is still using.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            ::close(ready[0]);
            Orvel::LogSettings::SetEchoToStderr(false);
            PreferenceStore store(StorePath());
            // Continues from the generation on disk, so the numbers keep rising from round to
            // round and a store that fell back to older values shows up as a smaller number.
            int next = store.GetInt("generation", 0);
            for (int i = 0; i < FLUSHES_PER_CHILD; ++i)
            {
                writeGeneration(store, ++next);
                if (i == 0)
                {
                    const char byte = 1;
                    [[maybe_unused]] const auto written = ::write(ready[1], &byte, 1);
                }
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        if (waitForFirstFlush)
        {
            // Wakes when the byte arrives or the child closes its end by exiting, and gives up
            // after 30 seconds.
            pollfd fd{ready[0], POLLIN, 0};
            ::poll(&fd, 1, 30000);
        }
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // The child must be gone before the store is opened below; otherwise it could still be
        // writing while the parent reads.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        interrupted += WIFSIGNALED(status) ? 1 : 0;

        KfTest::LogCapture log;
        PreferenceStore store(StorePath());
        const int loaded = generationOf(store);
        ASSERT_GE(loaded, generation) << "round " << round << ": a mixed or lost store";
        // A child starts at the stored generation and adds at most one per flush: from 0, the
        // highest possible result is 200.
        ASSERT_LE(loaded, generation + FLUSHES_PER_CHILD) << "round " << round;
        ASSERT_TRUE(log.Lines().empty()) << "round " << round << ": " << log.Dump();
        ASSERT_FALSE(Files::Exists(StorePath() + PreferenceStore::CORRUPT_SUFFIX));
        generation = loaded;
    }
    EXPECT_GT(interrupted, ROUNDS / 2); // most children really were killed mid-way
    EXPECT_GT(generation, 0);           // and some of their flushes landed
}
} // namespace

/*
 * Pins down the form in which values are kept as preferences and how they are read back: longs,
 * doubles and dates as text, bools as ints, with the caller's default for whatever cannot be read.
 * The fixture points the static preference store at a file in a temporary folder, and tests that
 * need the disk save it and open it again. The same forms are then checked through a caching value
 * wrapper and through the save data backend, whose writes are partly read back with the plain
 * utility functions.
 */
#include "core/prefs/DeviceStoreSaveDataBackend.h"
#include "core/prefs/DeviceStoreUtils.h"
#include "core/prefs/DeviceStoreValue.h"
#include "core/prefs/SaveDataBackendExtensions.h"

#include "engine/platform/Prefs.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
using namespace KorvaEngine;
using namespace std::chrono;

// Each test gets its own preference store file, reopened from disk where a test needs the round trip.
class DeviceStoreTest : public ::testing::Test
{
protected:
    DeviceStoreTest() { Orvel::Prefs::Open(_folder / "prefs.json"); }
    // Points the shared store at another file, so code that runs later does not see this test's
    // keys. The folder member still exists here, as members are destroyed after the destructor's
    // body.
    ~DeviceStoreTest() override { Orvel::Prefs::Open(_folder / "closed.json"); }
    // Reopening makes the reads that follow come from the file and not from memory. A failed save
    // ends only this helper, since ASSERT_TRUE just returns from the function it is in; the
    // calling test goes on.
    void SaveAndReopen()
    {
        ASSERT_TRUE(Orvel::Prefs::Save());
        Orvel::Prefs::Open(_folder / "prefs.json");
    }

    KfTest::TempFolder _folder;
};

TEST_F(DeviceStoreTest, LongsAndDoublesReadBackExactlyAfterAReload)
{
    // Besides the limits, 2^53 + 1 = 9007199254740993 is the first whole number a double cannot
    // hold. Passed through a double it would come back as 9007199254740992.
    const std::int64_t longs[] = {std::numeric_limits<std::int64_t>::min(),
                                  std::numeric_limits<std::int64_t>::max(), (std::int64_t{1} << 53) + 1, 0,
                                  -1};
    // Covers the extremes: the largest finite values, the smallest normal one (DBL_MIN) and the
    // smallest subnormal (5e-324), plus fractions with no exact binary form, which need enough
    // digits to return unchanged.
    const double doubles[] = {0.1,     1e-300, -0.0,      DBL_MAX,      -DBL_MAX,
                              DBL_MIN, 5e-324, 1.0 / 3.0, 123456789.125};
    for (std::size_t i = 0; i < std::size(longs); ++i)
        DeviceStoreUtils::SetLong("long" + std::to_string(i), longs[i]);
    for (std::size_t i = 0; i < std::size(doubles); ++i)
        DeviceStoreUtils::SetDouble("double" + std::to_string(i), doubles[i]);
    SaveAndReopen();
    // The default of 7 is not among the stored values, so a failed read cannot pass for a good
    // one.
    for (std::size_t i = 0; i < std::size(longs); ++i)
        EXPECT_EQ(DeviceStoreUtils::GetLong("long" + std::to_string(i), 7), longs[i]);
    for (std::size_t i = 0; i < std::size(doubles); ++i)
    {
        const double read = DeviceStoreUtils::GetDouble("double" + std::to_string(i), 7.0);
        EXPECT_EQ(read, doubles[i]);
        // -0.0 and 0.0 compare equal, so the check above would not notice a lost sign.
        EXPECT_EQ(std::signbit(read), std::signbit(doubles[i])) << "minus zero keeps its sign";
    }
    EXPECT_EQ(Orvel::Prefs::GetString("double0"), "0.1") << "shortest form, no locale";
    EXPECT_EQ(Orvel::Prefs::GetString("double2"), "-0");
}

TEST_F(DeviceStoreTest, UnreadableOrMissingValuesGiveTheDefault)
{
    Orvel::Prefs::SetString("abc", "abc");
    Orvel::Prefs::SetString("spaced", " 42 ");
    Orvel::Prefs::SetString("over", "9223372036854775808");
    Orvel::Prefs::SetString("date", "2026-02-30");
    Orvel::Prefs::SetString("empty", "");
    Orvel::Prefs::SetInt("int", 5);
    EXPECT_EQ(DeviceStoreUtils::GetLong("abc", -3), -3);
    EXPECT_EQ(DeviceStoreUtils::GetLong("missing", -3), -3);
    EXPECT_EQ(DeviceStoreUtils::GetLong("spaced", -3), 42) << "white space around a number is tolerated";
    EXPECT_EQ(DeviceStoreUtils::GetLong("over", -3), -3) << "one past INT64_MAX does not wrap";
    EXPECT_EQ(DeviceStoreUtils::GetLong("int", -3), -3) << "an int is not a long's text";
    EXPECT_EQ(DeviceStoreUtils::GetDouble("abc", 2.5), 2.5);
    const DateTime fallback = sys_days{2000y / 1 / 1};
    EXPECT_EQ(DeviceStoreUtils::GetDateTime("date", fallback), fallback) << "a day that does not exist";
    EXPECT_EQ(DeviceStoreUtils::GetDateTime("empty", fallback), fallback);
    EXPECT_EQ(DeviceStoreUtils::GetDateTime("missing", fallback), fallback);
}

TEST_F(DeviceStoreTest, BoolsAreOneAndZeroAndAnyOtherIntIsTrue)
{
    DeviceStoreUtils::SetBool("on", true);
    DeviceStoreUtils::SetBool("off", false);
    Orvel::Prefs::SetInt("seven", 7);
    EXPECT_EQ(Orvel::Prefs::GetInt("on"), 1);
    EXPECT_EQ(Orvel::Prefs::GetInt("off"), 0);
    EXPECT_TRUE(DeviceStoreUtils::GetBool("seven", false));
    EXPECT_FALSE(DeviceStoreUtils::GetBool("off", true));
    EXPECT_TRUE(DeviceStoreUtils::GetBool("missing", true));
}

// SetDateTime keeps the time to the second with a trailing Z; SetDate drops the time, so the same
// moment reads back as midnight of 24 December.
TEST_F(DeviceStoreTest, DateTimesToTheSecondAndDatesAlone)
{
    const DateTime moment = sys_days{2026y / 12 / 24} + 23h + 59min + 7s;
    EXPECT_TRUE(DeviceStoreUtils::SetDateTime("when", moment));
    EXPECT_TRUE(DeviceStoreUtils::SetDate("day", moment));
    SaveAndReopen();
    EXPECT_EQ(Orvel::Prefs::GetString("when"), "2026-12-24T23:59:07Z");
    EXPECT_EQ(Orvel::Prefs::GetString("day"), "2026-12-24");
    EXPECT_EQ(DeviceStoreUtils::GetDateTime("when", {}), moment);
    EXPECT_EQ(DeviceStoreUtils::GetDateTime("day", {}), DateTime{sys_days{2026y / 12 / 24}});

    KfTest::LogCapture log;
    // Year 10000 needs five digits and does not fit the four-digit year of the stored text. The
    // write returns false, logs one warning and leaves the key alone.
    EXPECT_FALSE(DeviceStoreUtils::SetDateTime("when", DateTime{sys_days{year{10000} / 1 / 1}}));
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1);
    EXPECT_EQ(DeviceStoreUtils::GetDateTime("when", {}), moment) << "a refused write keeps the old value";
}

TEST(StoreTextTest, DateTimeTextsThatAreNotReadBack)
{
    // Each text breaks one rule: hour 24, minute 60, month 13, an offset in place of Z, a space in
    // place of T, a two-digit year, missing seconds, a Z after a date alone, and a leading space.
    // Unlike long values, dates do not tolerate surrounding white space.
    for (const char* text :
         {"2026-12-24T24:00:00Z", "2026-12-24T23:60:00", "2026-13-01", "2026-12-24T23:59:07+01:00",
          "2026-12-24 23:59:07", "26-12-24", "2026-12-24T23:59", "2026-12-24Z", " 2026-12-24"})
        EXPECT_EQ(StoreText::ParseDateTime(text), std::nullopt) << text;
    // The accepted neighbours: 29 February in a leap year, a time without the Z, and year 0.
    EXPECT_EQ(StoreText::ParseDateTime("2024-02-29T00:00:00"), DateTime{sys_days{2024y / 2 / 29}});
    EXPECT_EQ(StoreText::ParseDateTime("0000-01-01"), DateTime{sys_days{year{0} / 1 / 1}});
}

TEST_F(DeviceStoreTest, StoreValueReadsOnceAndWritesOnlyChanges)
{
    int reads = 0, writes = 0, defaults = 0;
    const auto get = [&](const std::string& key, const std::int64_t& d)
    {
        ++reads;
        return DeviceStoreUtils::GetLong(key, d);
    };
    const auto set = [&](const std::string& key, const std::int64_t& v)
    {
        ++writes;
        DeviceStoreUtils::SetLong(key, v);
    };
    DeviceStoreValue<std::int64_t> value("coins", get, set,
                                         [&]
                                         {
                                             ++defaults;
                                             return std::int64_t{10};
                                         });
    EXPECT_EQ(value._pValue(), 10);
    // The second call is answered from the cache, so the counters below must still be zero.
    EXPECT_EQ(value._pValue(), 10);
    EXPECT_EQ(reads, 0) << "a missing key is not read";
    EXPECT_EQ(writes, 0) << "the default is not written";
    EXPECT_FALSE(Orvel::Prefs::HasKey("coins"));
    value._pValue(25);
    // Writing the value already held is skipped, which is why two assignments count as one write.
    value._pValue(25);
    EXPECT_EQ(writes, 1);

    // A second wrapper on the same key starts with an empty cache, so its first access has to read
    // the stored 25.
    DeviceStoreValue<std::int64_t> again("coins", get, set, std::int64_t{0});
    EXPECT_EQ(again._pValue(), 25);
    EXPECT_EQ(reads, 1);
    again.Delete();
    EXPECT_FALSE(Orvel::Prefs::HasKey("coins"));
    // Delete must clear the cached value along with the key; otherwise this would still give 25.
    EXPECT_EQ(again._pValue(), 0);

    DeviceStoreValue<std::int64_t> filled(99, "coins", get, set, std::int64_t{0});
    EXPECT_EQ(filled._pValue(), 99) << "an initial value fills the cache without touching the store";
    EXPECT_FALSE(Orvel::Prefs::HasKey("coins"));
}

TEST_F(DeviceStoreTest, BackendAndExtensionsShareTheStoreForms)
{
    DeviceStoreSaveDataBackend backend;
    ISaveDataBackend& store = backend;
    // This is -(2^53 + 1), which would lose its last digit if the backend passed longs through a
    // double.
    store.SetLong("l", -9007199254740993);
    store.SetDouble("d", 0.1);
    store.SetBool("b", true);
    store.SetInt("i", -4);
    store.SetFloat("f", 1.5f);
    store.SetString("s", "text");
    const DateTime moment = sys_days{1999y / 12 / 31} + 12h;
    EXPECT_TRUE(SaveDataBackendExtensions::SetDateTime(store, "t", moment));
    EXPECT_TRUE(store.Save());
    Orvel::Prefs::Open(_folder / "prefs.json");
    EXPECT_EQ(DeviceStoreUtils::GetLong("l", 0), -9007199254740993);
    EXPECT_EQ(store.GetDouble("d", 0.0), 0.1);
    EXPECT_TRUE(store.GetBool("b", false));
    EXPECT_EQ(store.GetInt("i", 0), -4);
    EXPECT_EQ(store.GetFloat("f", 0.0f), 1.5f);
    EXPECT_EQ(store.GetString("s", ""), "text");
    EXPECT_EQ(DeviceStoreUtils::GetDateTime("t", {}), moment);
    // The key holds "text", which is not a date, so the fallback comes back.
    EXPECT_EQ(SaveDataBackendExtensions::GetDateTime(store, "s", moment - 1h), moment - 1h);
    store.DeleteKey("s");
    EXPECT_FALSE(store.HasKey("s"));
    EXPECT_EQ(store._pSaveDataBackendId(), "DeviceStore");
}

} // namespace

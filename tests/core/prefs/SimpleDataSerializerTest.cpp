/*
 * Tests the conversion of key-value pairs, and of records made of such pairs, to a single
 * separated string and back. The serializer pulls its input through index callbacks and reports
 * its output through others, which the helpers here adapt to plain vectors. The rule behind most
 * cases is that a write is refused, with a warning, when its text would not read back as the same
 * pairs, and that a malformed text fails before a callback runs. A final test checks that rule on
 * generated records.
 */
#include "core/prefs/SimpleDataSerializer.h"

#include "engine/core/Random.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{
using Text = std::optional<std::string>;
using Pairs = std::vector<std::pair<Text, Text>>;
using ReadPairs = std::vector<std::pair<std::string, Text>>;

// Gives the result as optional text: empty when the write was refused, which differs from "" for
// zero pairs.
Text WritePairs(SimpleDataSerializer& s, const Pairs& pairs)
{
    return s.SerializePairs(
        static_cast<int>(pairs.size()), [&](int i) { return pairs[i].first; },
        [&](int i) { return pairs[i].second; });
}

// The pairs read, or none when the read failed; checks the count reported matches the pairs.
std::optional<ReadPairs> ReadAll(const SimpleDataSerializer& s, const std::string& text)
{
    ReadPairs out;
    // No valid count is -1, so it shows afterwards whether the count callback ran at all.
    int count = -1;
    const bool ok = s.DeserializePairs(
        text, [&](int n) { count = n; },
        [&](int i, const std::string& k, const Text& v)
        {
            // Pairs must arrive in order and without gaps, each index equal to the number already
            // received.
            EXPECT_EQ(i, static_cast<int>(out.size()));
            out.emplace_back(k, v);
        });
    if (!ok)
    {
        EXPECT_EQ(count, -1) << "no callback runs for a malformed text";
        EXPECT_TRUE(out.empty());
        return std::nullopt;
    }
    EXPECT_EQ(count, static_cast<int>(out.size()));
    return out;
}

struct WriteCase
{
    const char* name;
    Pairs pairs;
    Text nullValue;
    Text expected; // none: refused
};

TEST(SimpleDataSerializerTest, WritesPairsAndRefusesWhatWouldNotReadBack)
{
    // A missing key drops its pair even when a null text is set, as in "a=1;c=null". The refused
    // rows are those that would read back differently: the value "1;b=2" would come back as two
    // pairs, and a real value "null" as a missing one.
    const WriteCase cases[] = {
        {"null text stands for a missing value",
         {{"a", "1"}, {std::nullopt, "2"}, {"c", std::nullopt}},
         "null",
         "a=1;c=null"},
        {"without null text a missing value drops its pair",
         {{"a", "1"}, {std::nullopt, "2"}, {"c", std::nullopt}},
         std::nullopt,
         "a=1"},
        {"zero pairs", {}, "null", ""},
        {"empty key and empty value", {{"", ""}}, std::nullopt, "="},
        {"value holding the pair separator", {{"a", "1;b=2"}}, std::nullopt, std::nullopt},
        {"value holding the key-value separator", {{"a", "1=2"}}, std::nullopt, std::nullopt},
        {"key holding a separator", {{"a;b", "1"}}, std::nullopt, std::nullopt},
        {"value equal to the null text", {{"a", "null"}}, "null", std::nullopt},
        {"null text holding a separator", {{"a", std::nullopt}}, "n;l", std::nullopt},
    };
    for (const WriteCase& c : cases)
    {
        KfTest::LogCapture log;
        SimpleDataSerializer s(c.nullValue);
        EXPECT_EQ(WritePairs(s, c.pairs), c.expected) << c.name;
        EXPECT_EQ(log.Count(Orvel::LogType::Warning), c.expected ? 0 : 1) << c.name << "\n" << log.Dump();
    }
}

TEST(SimpleDataSerializerTest, RefusedWriteLeavesTheStaticBuilderAsItWas)
{
    KfTest::LogCapture log;
    std::string sb = "kept";
    // The first pair is fine and the second is refused, so a writer that appends as it goes would
    // leave "a=1" behind in the builder.
    const Pairs pairs = {{"a", "1"}, {"b", "x;y"}};
    EXPECT_FALSE(SimpleDataSerializer::SerializePairs(
        sb, {}, std::nullopt, 2, [&](int i) { return pairs[i].first; },
        [&](int i) { return pairs[i].second; }));
    EXPECT_EQ(sb, "kept");
}

struct ReadCase
{
    const char* text;
    Text nullValue;
    std::optional<ReadPairs> expected; // none: malformed
};

TEST(SimpleDataSerializerTest, ReadsPairsAndFailsOnPairsWithoutSeparator)
{
    // Reading is more lenient than writing: "a=1=2" gives just the value 1, and one trailing pair
    // separator is ignored. An empty pair elsewhere is malformed, as in ";a=1" or "a=1;;b=2",
    // because it has no key-value separator.
    const ReadCase cases[] = {
        {"a=1;b=2", std::nullopt, ReadPairs{{"a", "1"}, {"b", "2"}}},
        {"a=1=2", std::nullopt, ReadPairs{{"a", "1"}}},
        {"", std::nullopt, ReadPairs{}},
        {"a=1;", std::nullopt, ReadPairs{{"a", "1"}}},
        {"=1;b=", std::nullopt, ReadPairs{{"", "1"}, {"b", ""}}},
        {"a=null;b=nul", "null", ReadPairs{{"a", std::nullopt}, {"b", "nul"}}},
        {"x", std::nullopt, std::nullopt},
        {"a=1;x", std::nullopt, std::nullopt},
        {";a=1", std::nullopt, std::nullopt},
        {"a=1;;b=2", std::nullopt, std::nullopt},
        {";", std::nullopt, std::nullopt},
    };
    for (const ReadCase& c : cases)
    {
        KfTest::LogCapture log;
        SimpleDataSerializer s(c.nullValue);
        EXPECT_EQ(ReadAll(s, c.text), c.expected) << "\"" << c.text << "\"";
        EXPECT_EQ(log.Count(Orvel::LogType::Error), c.expected ? 0 : 1) << c.text;
    }
}

TEST(SimpleDataSerializerTest, CustomSeparatorsAndRecords)
{
    // The arguments are the separators between records, between pairs and between key and value,
    // then the text for a missing value.
    SimpleDataSerializer s('|', ',', ':', "-");
    const std::vector<Pairs> records = {{{"a", "1"}, {"b", std::nullopt}}, {}, {{"c", "3"}}};
    const Text text = s.SerializeRecords(
        static_cast<int>(records.size()), [&](int r) { return static_cast<int>(records[r].size()); },
        [&](int r, int p) { return records[r][p].first; },
        [&](int r, int p) { return records[r][p].second; });
    // The empty second record shows up as two adjacent record separators, and must read back as a
    // record with no pairs.
    EXPECT_EQ(text, "a:1,b:-||c:3");

    std::vector<std::vector<std::pair<std::string, Text>>> read;
    ASSERT_TRUE(s.DeserializeRecords(
        *text, [&](int n) { read.resize(n); }, [&](int r, int n) { read[r].reserve(n); },
        [&](int r, int, const std::string& k, const Text& v) { read[r].emplace_back(k, v); }));
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0], (ReadPairs{{"a", "1"}, {"b", std::nullopt}}));
    EXPECT_TRUE(read[1].empty());
    EXPECT_EQ(read[2], (ReadPairs{{"c", "3"}}));

    KfTest::LogCapture log;
    const std::vector<Pairs> bad = {{{"a", "x|y"}}};
    EXPECT_EQ(s.SerializeRecords(
                  1, [](int) { return 1; }, [&](int r, int p) { return bad[r][p].first; },
                  [&](int r, int p) { return bad[r][p].second; }),
              std::nullopt)
        << "the record separator is refused inside a value";
    SimpleDataSerializer same(';', ';', std::nullopt);
    EXPECT_EQ(ReadAll(same, "a;1"), std::nullopt) << "equal separators are refused";
}

// Random records of keys and values over a small alphabet that includes the separators' neighbours.
TEST(SimpleDataSerializerTest, GeneratedRecordsRoundTrip)
{
    // A fixed seed gives the same records on each run, so a failure can be repeated.
    Orvel::Random::Seed(2612);
    // The last two bytes form one UTF-8 letter, but characters are drawn byte by byte, so a text
    // may hold half of it. The serializer has to treat text as plain bytes for these to survive.
    const std::string alphabet = "abxyz01 .,\xc3\xa9";
    const std::string separators = "=;#";
    // Now and then a separator, which makes the whole write refused.
    const auto randomText = [&]
    {
        std::string t;
        const int n = Orvel::Random::Range(0, 6);
        for (int i = 0; i < n; ++i)
        {
            // About one character in sixty is a separator: rare enough that most records can be
            // written, frequent enough to exercise refusal.
            const std::string& from = Orvel::Random::Range(0, 60) == 0 ? separators : alphabet;
            t += from[Orvel::Random::Range(0, static_cast<int>(from.size()))];
        }
        return t;
    };
    // The null text is in neither the alphabet nor the separators, so no generated value can equal
    // it and be refused for that reason.
    SimpleDataSerializer s("~");
    int written = 0, refused = 0;
    for (int round = 0; round < 300; ++round)
    {
        std::vector<ReadPairs> records(Orvel::Random::Range(2, 5));
        for (auto& record : records)
        {
            const int pairs = Orvel::Random::Range(1, 4);
            for (int p = 0; p < pairs; ++p)
                record.emplace_back(randomText(),
                                    Orvel::Random::Range(0, 5) == 0 ? Text{} : Text{randomText()});
        }
        KfTest::LogCapture quiet;
        const Text text = s.SerializeRecords(
            static_cast<int>(records.size()), [&](int r) { return static_cast<int>(records[r].size()); },
            [&](int r, int p) { return Text{records[r][p].first}; },
            [&](int r, int p) { return records[r][p].second; });
        if (!text)
        {
            ++refused; // a separator was drawn: nothing to read back
            continue;
        }
        ++written;
        std::vector<ReadPairs> read;
        // The callback for a record's pair count is optional, and null here; the records grow as
        // their pairs arrive.
        ASSERT_TRUE(s.DeserializeRecords(
            *text, [&](int n) { read.resize(n); }, nullptr,
            [&](int r, int, const std::string& k, const Text& v) { read[r].emplace_back(k, v); }))
            << *text;
        EXPECT_EQ(read, records) << *text;
    }
    // Guards against an empty success: without these limits the test would also pass if every
    // write were refused, or if no separator were ever drawn.
    EXPECT_GT(written, 100);
    EXPECT_GT(refused, 10);
}

} // namespace

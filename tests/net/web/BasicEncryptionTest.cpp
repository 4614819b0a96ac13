/*
 * Checks the scrambler that turns a text into letters of a sixteen-letter key and back again. The
 * plain tests use the static calls, which return the result at once, or std::nullopt on failure.
 * The fixture tests use the shared instance, which spreads the same work over engine frames and
 * reports through a callback. Random digits go into a scrambled text, so the tests compare
 * lengths, fixed positions or the unscrambled text rather than whole scrambled strings. Key and
 * addend are shared static settings, and the test that changes them puts the saved ones back at
 * its end.
 */
#include "net/web/BasicEncryption.h"

#include "engine/core/Random.h"
#include "engine/runtime/Engine.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace
{
std::string Repeat(const std::string& piece, int times)
{
    std::string s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

// An empty text passes, because find_first_not_of then finds nothing; the empty case of the round
// trip relies on this.
bool OnlyKeyLetters(const std::string& text, std::string_view key)
{
    return text.find_first_not_of(key) == std::string::npos;
}

TEST(BasicEncryptionTest, RoundTripAndLengthOfTexts)
{
    Orvel::Random::Seed(26);
    const struct
    {
        const char* name;
        std::string text;
        std::size_t units; // UTF-16 code units
    } cases[] = {
        {"empty", "", 0},
        {"one character", "a", 1},
        {"200 characters", Repeat("x", 200), 200},
        {"201 characters", Repeat("y", 201), 201},
        {"401 characters", Repeat("0123456789", 40) + "!", 401},
        {"é", "\xc3\xa9", 1},
        {"中", "\xe4\xb8\xad", 1},
        {"a character past U+FFFF is two units", "\xf0\x9f\x98\x80", 2},
        {"separators and controls", "a=1&b=%20;#\n\t\x01", 14},
    };
    for (const auto& c : cases)
    {
        const std::optional<std::string> scrambled = BasicEncryption::EncryptImmediateFast(c.text);
        ASSERT_TRUE(scrambled) << c.name;
        // Four hex digits stand for one UTF-16 unit, and one random digit is added for each full
        // three of them. One unit gives 4 + 4/3 = 5 letters, two units give 8 + 8/3 = 10, and no
        // units give 0.
        EXPECT_EQ(scrambled->size(), 4 * c.units + (4 * c.units) / 3) << c.name;
        EXPECT_TRUE(OnlyKeyLetters(*scrambled, BasicEncryption::keyDefault)) << c.name;
        EXPECT_EQ(BasicEncryption::DecryptImmediateFast(*scrambled), c.text) << c.name;
    }
}

TEST(BasicEncryptionTest, TwoScramblesDifferOnlyWhereTheRandomDigitsGo)
{
    Orvel::Random::Seed(7);
    // 300 units make 1200 digits and 400 random ones, so two runs that draw different random
    // digits can hardly come out equal.
    const std::string text = Repeat("same text ", 30);
    const std::string a = *BasicEncryption::EncryptImmediateFast(text);
    const std::string b = *BasicEncryption::EncryptImmediateFast(text);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_NE(a, b);
    // After the final reversal the random digits sit at positions 2, 6, 10, ... counted from the end.
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        // The index is turned round to count from the end. In a text of 1600 letters, i = 1597
        // gives 1599 - 1597 = 2, a random place that is skipped, while i = 1599 gives 0 and must
        // match.
        if ((a.size() - 1 - i) % 4 != 2)
        {
            EXPECT_EQ(a[i], b[i]) << "position " << i;
        }
    }
    // Whatever digit was inserted, a one-character text comes back.
    const std::string one = *BasicEncryption::EncryptImmediateFast("Q");
    for (const char letter : BasicEncryption::keyDefault)
    {
        // One unit gives five letters, and the middle one, index 2, is the random digit.
        // Unscrambling has to ignore it, so putting in any letter of the key changes nothing.
        std::string changed = one;
        changed[2] = letter;
        EXPECT_EQ(BasicEncryption::DecryptImmediateFast(changed), "Q");
    }
}

TEST(BasicEncryptionTest, KeysAndKeyOverrides)
{
    // A valid key has exactly sixteen different lowercase letters. The refused ones fail by one
    // point each: a repeated letter, a capital, 15 letters, 17 letters, a digit.
    const struct
    {
        const char* key;
        bool valid;
    } keys[] = {{"abcdefghijklmnop", true}, {"abcdefghijklmnoa", false},  {"Abcdefghijklmnop", false},
                {"abcdefghijklmno", false}, {"abcdefghijklmnopq", false}, {"abcdefghijklmn1p", false},
                {"qwertyuiopasdfgh", true}};
    for (const auto& k : keys)
        EXPECT_EQ(BasicEncryption::IsEncryptionKeyValid(k.key), k.valid) << k.key;

    const std::string key = "qwertyuiopasdfgh";
    const std::string scrambled = *BasicEncryption::EncryptImmediateFast("hello", key);
    EXPECT_TRUE(OnlyKeyLetters(scrambled, key));
    EXPECT_EQ(BasicEncryption::DecryptImmediateFast(scrambled, key), "hello");

    KfTest::LogCapture log;
    EXPECT_EQ(BasicEncryption::EncryptImmediateFast("hello", "aaaaaaaaaaaaaaaa"), std::nullopt)
        << "a key with repeated letters could not be unscrambled";
    // Holds both when the default key yields another text and when it yields std::nullopt, since
    // an empty optional also differs from "hello".
    EXPECT_NE(BasicEncryption::DecryptImmediateFast(scrambled), "hello")
        << "the default key reads something else";
}

TEST(BasicEncryptionTest, TextsThatCannotBeScrambledOrUnscrambledFail)
{
    // 26 letters long: 5 units give 20 digits plus 6 random ones. Adding one letter makes 27,
    // which lies between the lengths for five units (26) and six units (32).
    const std::string good = *BasicEncryption::EncryptImmediateFast("hello");
    // The sum of code, position and addend must fit in four hex digits. U+FFFF overflows at
    // position 0 already. For 'z' (7A hex, 122) the sum passes 65535 once position plus addend
    // exceeds 65413, so 70000 letters are enough. In the other direction, five times the key's
    // first letter reads as the number 0, from which the addend can't be taken away.
    const struct
    {
        const char* name;
        bool scramble;
        std::string text;
    } cases[] = {
        {"a code that passes FFFF with the addend", true, "\xef\xbf\xbf"},
        {"a text so long that position and code pass FFFF", true, Repeat("z", 70000)},
        {"bytes that are not UTF-8", true, "\xff\xfe"},
        {"a truncated UTF-8 sequence", true, "a\xe4\xb8"},
        {"a letter that is not the key's", false, good.substr(0, good.size() - 1) + "A"},
        {"a length no scrambled text has", false, good + good.substr(0, 1)},
        {"one letter", false, good.substr(0, 1)},
        {"a group below the addend", false, std::string(5, BasicEncryption::keyDefault[0])},
    };
    for (const auto& c : cases)
    {
        // A new capture for each case, so that the count of one error belongs to this case alone.
        KfTest::LogCapture log;
        const auto result = c.scramble ? BasicEncryption::EncryptImmediateFast(c.text)
                                       : BasicEncryption::DecryptImmediateFast(c.text);
        EXPECT_EQ(result, std::nullopt) << c.name;
        EXPECT_EQ(log.Count(Orvel::LogType::Error), 1) << c.name << "\n" << log.Dump();
    }
}

TEST(BasicEncryptionTest, SettingsAreCheckedAndChangeTheLetters)
{
    // The settings outlive this test, and other tests rely on the default key, so the old values
    // are kept here for the last line to restore.
    const BasicEncryptionSettings saved = BasicEncryption::Settings();
    EXPECT_EQ(saved.key, BasicEncryption::keyDefault);
    KfTest::LogCapture log;
    // Two separate reasons for refusal: a key that is too short, and an addend of 0. Each logs one
    // error, hence the count of 2 below.
    EXPECT_FALSE(BasicEncryption::SetSettings({"abc", 5}));
    EXPECT_FALSE(BasicEncryption::SetSettings({"abcdefghijklmnop", 0}));
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 2);
    ASSERT_TRUE(BasicEncryption::SetSettings({"abcdefghijklmnop", 1}));
    // 'A' (41 hex) + position 0 + addend 1 = "0042"; a random digit r goes in: "00r42"; reversed
    // "24r00"; in this key's letters "ce?aa".
    const std::string scrambled = *BasicEncryption::EncryptImmediateFast("A");
    EXPECT_EQ(scrambled.substr(0, 2), "ce");
    EXPECT_EQ(scrambled.substr(3), "aa");
    EXPECT_EQ(BasicEncryption::DecryptImmediateFast(scrambled), "A");
    // One object takes all three parses. The first file names only the addend, so the key keeps
    // its default, and the two refused files must not disturb it.
    BasicEncryptionSettings other;
    EXPECT_TRUE(BasicEncryptionSettings::Parse(R"({"addend": 2})", "s.json", other));
    EXPECT_EQ(other.addend, 2);
    EXPECT_FALSE(BasicEncryptionSettings::Parse(R"({"key": "short"})", "s.json", other));
    EXPECT_FALSE(BasicEncryptionSettings::Parse("[1]", "s.json", other));
    EXPECT_EQ(other.key, BasicEncryption::keyDefault) << "a bad file changes nothing";
    BasicEncryption::SetSettings(saved);
}

// The shared instance on a running engine; frames are stepped by hand.
class BasicEncryptionSpreadTest : public ::testing::Test
{
protected:
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            _engine.Step(1.0f / 60.0f);
    }
    // Frames until the callback has run (at most `limit`).
    int FramesUntil(const bool& flag, int limit = 100)
    {
        // The flag is taken by reference, so the loop sees the callback set it during a step. If
        // that never happens the result is the limit, and callers check the flag itself to tell
        // the two apart.
        int frames = 0;
        while (!flag && frames < limit)
            Step(), ++frames;
        return frames;
    }

    Orvel::Engine _engine;
};

TEST_F(BasicEncryptionSpreadTest, SpreadResultsMatchAndTakeFramesInSteps)
{
    BasicEncryption* scrambler = BasicEncryption::Instance();
    ASSERT_NE(scrambler, nullptr);
    EXPECT_EQ(scrambler->gameObject().Name(), "BasicEncryption");
    EXPECT_EQ(BasicEncryption::Instance(), scrambler);

    const std::string text = Repeat("spread over frames ", 30) + "\xe4\xb8\xad"; // 571 units
    std::optional<std::string> scrambled;
    bool done = false;
    ASSERT_TRUE(
        scrambler->encrypt(text, [&](const std::optional<std::string>& r) { scrambled = r, done = true; }));
    EXPECT_TRUE(scrambler->_pIsBusy());
    // 571 units become 2284 hex digits, and 2284 + 2284/3 = 3045 letters. The last pauses fall at
    // indices 400, 2200 and 3000, which makes 3, 12 and 16 frames for a pass, 47 in all and well
    // below the limit of 100.
    const int encryptFrames = FramesUntil(done);
    ASSERT_TRUE(done);
    ASSERT_TRUE(scrambled);
    EXPECT_FALSE(scrambler->_pIsBusy());
    // Each pass pauses after index 0, 200, 400, ...: passes of 571, 2284, 3045 and 3045 steps.
    EXPECT_EQ(encryptFrames, 3 + 12 + 16 + 16);
    EXPECT_EQ(BasicEncryption::DecryptImmediateFast(*scrambled), text);

    std::optional<std::string> back;
    done = false;
    ASSERT_TRUE(
        scrambler->decrypt(*scrambled, [&](const std::optional<std::string>& r) { back = r, done = true; }));
    // No separate check of the flag is needed: if the limit ran out, the result would still be
    // empty and the comparison below would fail.
    FramesUntil(done);
    EXPECT_EQ(back, text);
}

TEST_F(BasicEncryptionSpreadTest, BusyOrStoppedRoutinesCallBackWithFailure)
{
    BasicEncryption* scrambler = BasicEncryption::Instance();
    const std::string text = Repeat("long ", 100);
    int firstCalls = 0;
    // Starts with a value that is neither a result nor std::nullopt, so that an empty optional
    // later proves the callback ran and reported failure.
    std::optional<std::string> first = "unset";
    scrambler->encrypt(text, [&](const std::optional<std::string>& r) { first = r, ++firstCalls; });

    KfTest::LogCapture log;
    int secondCalls = 0;
    std::optional<std::string> second = "unset";
    EXPECT_FALSE(
        scrambler->decrypt("abc", [&](const std::optional<std::string>& r) { second = r, ++secondCalls; }));
    // No frame has been stepped since the call, so a refused request must call back before it
    // returns.
    EXPECT_EQ(secondCalls, 1);
    EXPECT_EQ(second, std::nullopt) << "busy is a failure, not the input handed back";
    EXPECT_TRUE(log.Contains("[BasicEncryption] Can not decrypt because busy!"));

    // Read before the object is destroyed, as the pointer can't be used after that. The new
    // instance is told apart by its id and not by its address, which could be reused.
    const Orvel::ObjectId oldId = scrambler->Id();
    _engine.scene().DestroyImmediate(&scrambler->gameObject());
    EXPECT_EQ(firstCalls, 1) << "the running routine's callback is not stranded";
    EXPECT_EQ(first, std::nullopt);
    // Further frames must not resume the destroyed routine and call back a second time.
    Step(3);
    EXPECT_EQ(firstCalls, 1);

    BasicEncryption* fresh = BasicEncryption::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh->Id(), oldId);
    bool failed = false;
    EXPECT_FALSE(fresh->decrypt("not letters!", [&](const std::optional<std::string>& r) { failed = !r; }));
    EXPECT_TRUE(failed);
}

} // namespace

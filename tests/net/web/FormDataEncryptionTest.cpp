/*
 * Checks how the marked fields of a form are scrambled and restored while unmarked ones stay as
 * they are. The static calls work in place on a list of fields, either field by field or, when a
 * packing key is given, by joining the marked fields into one query-like text stored under that
 * key. The object form takes a request and a callback, starts in its constructor and uses the
 * shared BasicEncryption instance for long values, so it may need engine frames to finish. In both
 * forms a failure must leave the fields unchanged.
 */
#include "net/web/FormDataEncryption.h"

#include "engine/core/Random.h"
#include "engine/runtime/Engine.h"
#include "net/web/BasicEncryption.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using FormData = FormDataEncryption::FormData;

// The third member marks a field for scrambling. The texts hold the separators "&", "=" and "%" in
// both a key and a value, an empty value and characters outside ASCII, so packing without escapes
// would not come back the same.
const FormData kFields = {{"user", "ann & bob=1%", true},
                          {"plain", "left alone", false},
                          {"k&y=", "", true},
                          {"name", "\xe4\xb8\xad \xc3\xa9", true}};

TEST(FormDataEncryptionTest, PackedFieldsUnpackToTheSameFields)
{
    Orvel::Random::Seed(3);
    FormData data = kFields;
    // The second argument overrides the scrambling key, and std::nullopt keeps the current one.
    // The third names the packed field and so selects packing. Three marked fields become one,
    // added after the unmarked one, which leaves two.
    ASSERT_TRUE(FormDataEncryption::EncryptImmediate(data, std::nullopt, std::string("payload")));
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0], kFields[1]);
    EXPECT_EQ(data[1].key, "payload");
    EXPECT_TRUE(data[1].doEncrypt);
    EXPECT_EQ(BasicEncryption::DecryptImmediateFast(data[1].value),
              "user=ann%20%26%20bob%3D1%25&k%26y%3D=&name=%E4%B8%AD%20%C3%A9&")
        << "keys are escaped like values; the packed text keeps its final \"&\"";

    ASSERT_TRUE(FormDataEncryption::DecryptImmediate(data, std::nullopt, std::string("payload")));
    const FormData expected = {kFields[1], kFields[0], kFields[2], kFields[3]};
    EXPECT_EQ(data, expected) << "the unpacked fields come at the end of the list";

    FormData none = {{"plain", "x", false}};
    EXPECT_TRUE(FormDataEncryption::EncryptImmediate(none, std::nullopt, std::string("payload")));
    EXPECT_EQ(none, (FormData{{"plain", "x", false}})) << "nothing marked: no packed field";
    EXPECT_TRUE(FormDataEncryption::DecryptImmediate(none, std::nullopt, std::string("payload")));
    EXPECT_EQ(none.size(), 1u) << "no field of that key: unchanged";
}

TEST(FormDataEncryptionTest, FieldByFieldWithAKeyOverride)
{
    const std::string key = "zyxwvutsrqponmlk";
    FormData data = kFields;
    ASSERT_TRUE(FormDataEncryption::EncryptImmediate(data, key));
    // Without a packing key the names are scrambled as well as the values, and each field keeps
    // its place in the list. That is why the restored list equals the original in order too.
    EXPECT_NE(data[0].key, "user");
    EXPECT_EQ(data[1], kFields[1]);
    EXPECT_EQ(data[2].value, "") << "an empty value stays empty";
    ASSERT_TRUE(FormDataEncryption::DecryptImmediate(data, key));
    EXPECT_EQ(data, kFields);
}

TEST(FormDataEncryptionTest, FailuresLeaveTheFieldsAsTheyWere)
{
    KfTest::LogCapture log;
    // The good field comes first, so its unchanged key shows that nothing is written back until
    // the whole list has succeeded.
    FormData tooHigh = {{"ok", "fine", true}, {"bad", "\xef\xbf\xbf", true}};
    EXPECT_FALSE(FormDataEncryption::EncryptImmediate(tooHigh));
    EXPECT_EQ(tooHigh[0].key, "ok");
    // The two values are joined before scrambling, so the long one pushes positions past FFFF and
    // the packed text fails as a whole.
    FormData tooLong = {{"ok", "fine", true}, {"big", std::string(70000, 'z'), true}};
    EXPECT_FALSE(FormDataEncryption::EncryptImmediate(tooLong, std::nullopt, std::string("p")));
    EXPECT_EQ(tooLong.size(), 2u);

    FormData garbled = {{"p", "not scrambled", true}};
    EXPECT_FALSE(FormDataEncryption::DecryptImmediate(garbled, std::nullopt, std::string("p")));
    EXPECT_EQ(garbled, (FormData{{"p", "not scrambled", true}}));

    // Both texts are scrambled correctly, so the failure must come from unpacking: the first has a
    // pair without "=", the second an escape with one hex digit.
    for (const char* packed : {"a=1&x&", "a=%4&"})
    {
        FormData data = {{"p", *BasicEncryption::EncryptImmediateFast(packed), true}};
        const FormData before = data;
        EXPECT_FALSE(FormDataEncryption::DecryptImmediate(data, std::nullopt, std::string("p"))) << packed;
        EXPECT_EQ(data, before) << packed;
    }
}

// A request with a form, as the download layer has.
struct FakeRequest
{
    FormData formData;
};

class FormDataProcessTest : public ::testing::Test
{
protected:
    void Step(int frames)
    {
        for (int i = 0; i < frames; ++i)
            _engine.Step(1.0f / 60.0f);
    }

    Orvel::Engine _engine;
    FakeRequest request;
    int calls = 0;
    bool succeeded = false;
    std::function<void(FakeRequest&, bool)> onComplete = [this](FakeRequest& r, bool ok)
    {
        // The callback must receive the caller's own request and not a copy, since the tests read
        // the changed fields from the fixture's member.
        EXPECT_EQ(&r, &request);
        ++calls;
        succeeded = ok;
    };
};

TEST_F(FormDataProcessTest, ShortAndLongFieldsAreScrambledInOrder)
{
    // Longer than one step of 200. With 1800 digits and 2400 letters its four passes take 3 + 9 +
    // 12 + 12 = 36 frames, so 60 steps are enough.
    const std::string longValue(450, 'v');
    request.formData = {{"a", "short", true}, {"b", "plain", false}, {"c", longValue, true}, {"d", "", true}};
    FormDataEncryption process(request, onComplete);
    EXPECT_EQ(calls, 0) << "the long value goes on over frames";
    EXPECT_EQ(request.formData[0].key, "a") << "the fields change only when all are done";
    Step(60);
    ASSERT_EQ(calls, 1);
    EXPECT_TRUE(succeeded);
    EXPECT_TRUE(process._pIsDone());
    FormData back = request.formData;
    ASSERT_TRUE(FormDataEncryption::DecryptImmediate(back));
    EXPECT_EQ(
        back,
        (FormData{{"a", "short", true}, {"b", "plain", false}, {"c", longValue, true}, {"d", "", true}}));

    // With nothing to scramble the callback runs inside the constructor, before any step. The flag
    // takes the value of ok, so it also shows success.
    FakeRequest nothing{{{"x", "y", false}}};
    bool called = false;
    FormDataEncryption none(
        nothing, std::function<void(FakeRequest&, bool)>([&](FakeRequest&, bool ok) { called = ok; }));
    EXPECT_TRUE(called) << "no marked field: done at once";
}

TEST_F(FormDataProcessTest, AnEmptyKeyOrABusyScramblerFailsTheRequest)
{
    KfTest::LogCapture log;
    request.formData = {{"a", "1", true}, {"", "2", true}};
    {
        FormDataEncryption process(request, onComplete);
    }
    EXPECT_EQ(calls, 1) << "an empty key does not strand the request";
    EXPECT_FALSE(succeeded);
    EXPECT_TRUE(log.Contains("Uh oh. Encryption failed!"));
    EXPECT_EQ(request.formData[0].key, "a");

    // Keeps the shared instance at work on 300 units, with no callback. No frame follows, so it is
    // still busy when the process below asks for it.
    BasicEncryption::Instance()->encrypt(std::string(300, 'x'), nullptr);
    calls = 0;
    request.formData = {{"a", std::string(300, 'y'), true}};
    FormDataEncryption busy(request, onComplete);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(request.formData[0].value, std::string(300, 'y'));
}

TEST_F(FormDataProcessTest, DestroyingTheProcessDropsALateResult)
{
    request.formData = {{"a", std::string(500, 'z'), true}};
    auto process = std::make_unique<FormDataEncryption>(request, onComplete);
    // The first pass over 500 units alone pauses three times, so after two steps the work is still
    // under way when the process is destroyed.
    Step(2);
    process.reset();
    // Time for the shared instance to become idle: a whole run of 500 units takes 3 + 10 + 14 + 14
    // = 41 frames.
    Step(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(request.formData[0].value, std::string(500, 'z'));
    EXPECT_FALSE(BasicEncryption::Instance()->_pIsBusy());
}

} // namespace

/*
 * Checks a URL builder that accepts parts only in a fitting order and remembers a refusal. Most of
 * the checking is one table: each row holds a list of small functions that are applied in turn to
 * a new builder, followed by the expected result, error line and partial text. Result gives the
 * URL or std::nullopt, while ToString still shows what was written before and after a refusal. A
 * second test covers the static escaping functions on their own.
 */
#include "net/web/UrlBuilder.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace
{
using KorvaEngine::UrlBuilder;
using Step = std::function<void(UrlBuilder&)>;

// The last two members default to null, which switches their checks off, so rows for accepted
// sequences can leave them out.
struct Sequence
{
    const char* name;
    std::vector<Step> steps;
    std::optional<std::string> expected; // none: refused
    const char* error = nullptr;         // the error line of a refusal
    const char* builtSoFar = nullptr;    // what ToString still gives after a refusal
};

Step Url(const char* u)
{
    // Captured by value, because the step runs long after this function has returned. Only the
    // pointer is copied, so the text itself must outlive the table; string literals do.
    return [=](UrlBuilder& b) { b.SetUrl(u); };
}
Step Scheme(const char* s)
{
    return [=](UrlBuilder& b) { b.AppendScheme(s); };
}
// A port of -1 stands for none and writes nothing, whereas 0 is a real value and appears as ":0".
// An empty user leaves out the "@" as well.
Step Auth(const char* host, const char* user = "", int port = -1)
{
    return [=](UrlBuilder& b) { b.AppendAuthority(host, user, port); };
}
Step Path(const char* p)
{
    return [=](UrlBuilder& b) { b.AppendPath(p); };
}
Step Query(const char* k, const char* v, bool encode = true)
{
    return [=](UrlBuilder& b) { b.AppendQuery(k, v, encode); };
}

TEST(UrlBuilderTest, SequencesGiveAUrlOrAFailure)
{
    const Sequence cases[] = {
        {"all parts",
         {Scheme("https"), Auth("example.org", "me", 8080), Path("a/b"), Query("q", "1"), Query("r", "2")},
         "https://me@example.org:8080/a/b?q=1&r=2"},
        {"port 0 is written", {Scheme("http"), Auth("h", "", 0)}, "http://h:0"},
        {"scheme, \"://\" and host is an authority", {Url("http://host"), Path("p")}, "http://host/p"},
        {"path with its own slash", {Url("http://host"), Path("/p")}, "http://host/p"},
        {"a URL ending in a slash takes the path without doubling it",
         {Url("http://host/dir/"), Path("x")},
         "http://host/dir/x"},
        {"... also when the path starts with one",
         {Url("http://host/dir/"), Path("/x")},
         "http://host/dir/x"},
        {"an empty host keeps the third slash", {Scheme("file"), Auth(""), Path("/etc/x")}, "file:///etc/x"},
        {"a URL with a query takes more pairs",
         {Url("http://h/p?a=1"), Query("b", "2")},
         "http://h/p?a=1&b=2"},
        {"escaping", {Url("http://h/p"), Query("k y", "a&b=c/é")}, "http://h/p?k%20y=a%26b%3Dc%2F%C3%A9"},
        {"no escaping when asked", {Url("http://h/p"), Query("k", "a b", false)}, "http://h/p?k=a b"},
        {"a scheme alone", {Url("mailto:")}, "mailto:"},
        {"authority right after construction",
         {Auth("h")},
         std::nullopt,
         "Invalid call. _lastPart = NULL",
         ""},
        {"query after the authority",
         {Url("http://h"), Query("a", "1")},
         std::nullopt,
         "Invalid call. _lastPart = AUTH",
         "http://h"},
        {"scheme twice", {Scheme("a"), Scheme("b")}, std::nullopt, "Invalid call. _lastPart = SCHEME", "a:"},
        {"path after a query",
         {Url("http://h/p?x=1"), Path("q")},
         std::nullopt,
         "Invalid call. _lastPart = QUERY",
         "http://h/p?x=1"},
        {"a refusal sticks while later parts are accepted",
         {Url("http://h"), Query("a", "1"), Path("p")},
         std::nullopt,
         nullptr,
         "http://h/p"},
        {"a slash at index 1", {Url("a/b")}, std::nullopt, "Invalid slash placement: 1", ""},
        {"a slash at index 0", {Url("/b")}, std::nullopt, "Invalid slash placement: 0", ""},
        {"SetUrl clears a refusal", {Auth("h"), Url("http://h/p")}, "http://h/p"},
        {"Reset clears a refusal", {Auth("h"), [](UrlBuilder& b) { b.Reset(); }, Scheme("x")}, "x:"},
    };
    for (const Sequence& c : cases)
    {
        KfTest::LogCapture log;
        // Builder and log are new for each row, so a refusal or an error line can't carry over to
        // the next one.
        UrlBuilder builder;
        for (const Step& step : c.steps)
            step(builder);
        EXPECT_EQ(builder.Result(), c.expected) << c.name;
        if (c.error)
        {
            EXPECT_EQ(log.Count(Orvel::LogType::Error), 1) << c.name << "\n" << log.Dump();
            EXPECT_TRUE(log.Contains(std::string("[UrlBuilder] ") + c.error)) << c.name << "\n" << log.Dump();
        }
        if (c.builtSoFar)
        {
            EXPECT_EQ(builder.ToString(), c.builtSoFar) << c.name << ": a refused part writes nothing";
        }
    }
}

TEST(UrlBuilderTest, DecodingUndoesEncodingAndRefusesBrokenEscapes)
{
    // Built byte by byte, because it holds a zero byte, which would end a C string, and bytes that
    // are not valid UTF-8. The round trip thus shows that escaping works on single bytes and not
    // on characters.
    const std::string all = []
    {
        std::string s;
        for (int c = 0; c < 256; ++c)
            s += static_cast<char>(c);
        return s;
    }();
    EXPECT_EQ(UrlBuilder::UrlDecode(UrlBuilder::UrlEncode(all)), all);
    // A bare "+" means a space, while an escaped one stays a plus sign; hex digits may be
    // lowercase.
    EXPECT_EQ(UrlBuilder::UrlDecode("a+b%2b"), "a b+");
    // The refused escapes have no digit, one digit, a letter that is not hex, and one digit at the
    // end of a longer text.
    for (const char* bad : {"%", "%4", "%G1", "ab%1"})
        EXPECT_EQ(UrlBuilder::UrlDecode(bad), std::nullopt) << bad;
}

} // namespace

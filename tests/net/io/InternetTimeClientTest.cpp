/*
 * Checks how HTTP dates are read and written, how a configured time server address becomes a URL,
 * and how InternetTimeClient fetches the time from a server. The server tests run against a local
 * HTTP server whose routes come from AddTimeRoutes. Fetch starts the client and polls it until it
 * reports an end, after which the test reads either Result or Error. An ended fetch is not a
 * successful one: refused answers and timeouts end it too.
 */
#include "net/io/InternetTimeClient.h"
#include "net/io/HttpDate.h"

#include "tests/net/io/TimeRoutes.h"

#include <gtest/gtest.h>

namespace
{
using namespace std::chrono;
using namespace std::chrono_literals;

TEST(HttpDateTest, ReadsOnlyTheFixedForm)
{
    const auto expected = sys_days{1994y / November / 6} + 8h + 49min + 37s;
    EXPECT_EQ(HttpDate::Parse("Sun, 06 Nov 1994 08:49:37 GMT"), expected);
    EXPECT_EQ(HttpDate::Format(expected), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(HttpDate::Parse("Thu, 29 Feb 2024 23:59:59 GMT"),
              sys_days{2024y / February / 29} + 23h + 59min + 59s);
    // The first entries include the two older HTTP date forms, which are refused as well. The rest
    // each break one thing: zone, weekday, day of month, hour, minute, a trailing space, month
    // name, a non-digit, or the year, where 0957 and 9999 are both out of range.
    for (const char* bad :
         {"", "garbage", "Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994",
          "Sun, 06 Nov 1994 08:49:37 UTC", "Mon, 06 Nov 1994 08:49:37 GMT", // wrong day name
          "Fri, 30 Feb 2024 08:49:37 GMT", "Sun, 06 Nov 1994 24:00:00 GMT", "Sun, 06 Nov 1994 08:60:37 GMT",
          "Sun, 06 Nov 1994 08:49:37 GMT ", "Sun, 06 Xyz 1994 08:49:37 GMT", "Sun, 0x Nov 1994 08:49:37 GMT",
          "Sun, 06 Nov 0957 06:49:37 GMT", "Fri, 01 Jan 9999 00:00:00 GMT"})
        EXPECT_EQ(HttpDate::Parse(bad), std::nullopt) << bad;
}

TEST(InternetTimeClientTest, ServerAddressesPreferHttps)
{
    EXPECT_EQ(InternetTimeClient::ServerUrl(""), "");
    // A bare host name gets https. A given http or https scheme is kept as written, whatever its
    // case, and other schemes give an empty string.
    EXPECT_EQ(InternetTimeClient::ServerUrl("time.example.org"), "https://time.example.org");
    EXPECT_EQ(InternetTimeClient::ServerUrl("https://time.example.org/x"), "https://time.example.org/x");
    EXPECT_EQ(InternetTimeClient::ServerUrl("HTTP://127.0.0.1:8/"), "HTTP://127.0.0.1:8/");
    EXPECT_EQ(InternetTimeClient::ServerUrl("ftp://time.example.org"), "");
    EXPECT_EQ(InternetTimeClient::ServerUrl("file:///etc/passwd"), "");
}

// A local time server (see TimeRoutes.h).
class InternetTimeClientServerTest : public ::testing::Test
{
protected:
    InternetTimeClientServerTest()
    {
        // The routes are in place before the server starts taking requests.
        KfTest::AddTimeRoutes(_server);
        _server.Start();
    }

    // Polls like a frame loop, for at most `limit`; true when the fetch ended.
    bool Fetch(const std::string& path, float timeoutSecs = 5.0f, milliseconds limit = 8s)
    {
        // A refused start is recorded as a failure but does not stop the polling below.
        EXPECT_TRUE(_client.Start(_server.Url(path), timeoutSecs));
        const auto deadline = steady_clock::now() + limit;
        // The deadline turns a fetch that never ends into a false result instead of a hanging test
        // run.
        while (steady_clock::now() < deadline)
        {
            if (_client.Poll())
                return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }

    // Declared before the client, so the client is destroyed while the server still exists.
    KfTest::LocalHttpServer _server;
    InternetTimeClient _client;
};

TEST_F(InternetTimeClientServerTest, TakesTheServersDateAtTheMidpoint)
{
    ASSERT_TRUE(Fetch("/time"));
    ASSERT_TRUE(_client.Result()) << _client.Error();
    const auto offset = _client.Result()->serverTime - _client.Result()->deviceTime;
    // The date has whole seconds: the offset is 10 minutes less up to a second, give or take the round trip.
    EXPECT_NEAR(duration<double>(offset).count(), 600.0 - 0.5, 1.0);
    EXPECT_LE(_client.Result()->monotonicAt, steady_clock::now());
}

TEST_F(InternetTimeClientServerTest, BadAnswersAreErrorsNotTimes)
{
    struct Case
    {
        const char* path;
        const char* error;
    };
    // "/error" carries a valid date, but its status decides. "/far" is a well-formed date 25 hours
    // ahead, too far to be believed, while the 10 minutes of "/time" are accepted. "/missing" has
    // no route, hence the 404.
    for (const Case& c : std::vector<Case>{{"/garbage", "does not read as a date"},
                                           {"/far", "implausible"},
                                           {"/error", "500"},
                                           {"/missing", "404"}})
    {
        ASSERT_TRUE(Fetch(c.path)) << c.path;
        EXPECT_FALSE(_client.Result()) << c.path;
        EXPECT_NE(_client.Error().find(c.error), std::string::npos) << c.path << ": " << _client.Error();
    }
    // An empty address fails in Start itself, with the error set and no polling needed.
    EXPECT_FALSE(_client.Start("", 1.0f));
    EXPECT_FALSE(_client.Error().empty());
}

TEST_F(InternetTimeClientServerTest, AServerThatNeverAnswersTimesOut)
{
    const auto start = steady_clock::now();
    // The client's own 1 second timeout must end the fetch. The 6 second polling limit is longer
    // on purpose, so running into it means that the timeout did not work.
    ASSERT_TRUE(Fetch("/silent", 1.0f, 6s)) << "the fetch did not time out";
    EXPECT_FALSE(_client.Result());
    EXPECT_FALSE(_client.Error().empty());
    EXPECT_LT(steady_clock::now() - start, 4s);
}
} // namespace

/*
 * Checks how the platform services answer with no network, page or phone behind them. A service
 * logs a single notice containing "offline" when it is built or initialised, refuses what it
 * cannot do, and still runs the callbacks that carry an error. The analytics service and the
 * social client also record events in an offline log, one JSON object per line, which the
 * OfflineLogTest fixture reads back. Log captures are opened ahead of the calls they count, and
 * are often scoped so that one step's messages stay out of the next count.
 */
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/sdk/AnalyticsService.h"
#include "engine/sdk/AttributionService.h"
#include "engine/sdk/BuiltInAnalytics.h"
#include "engine/sdk/OfflineEventLog.h"
#include "engine/sdk/PhoneOs.h"
#include "engine/sdk/SocialClient.h"
#include "engine/sdk/WebPageBridge.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
using Orvel::Json;

// An offline event log in a fresh folder, read back line by line.
class OfflineLogTest : public ::testing::Test
{
protected:
    // Parses the log file afresh on each call. A file that cannot be read gives an empty list, so
    // callers assert the size before they index into it.
    std::vector<Json::Value> Lines() const
    {
        std::vector<Json::Value> lines;
        const auto text = Orvel::Files::ReadText(_log.FilePath());
        if (!text)
            return lines;
        std::istringstream in(*text);
        std::string line;
        while (std::getline(in, line))
        {
            auto value = Json::Parse(line);
            // A line that does not parse fails the test and is left out; one that parses to
            // something other than an object fails too but is still returned.
            EXPECT_TRUE(value && value->is_object()) << line;
            if (value)
                lines.push_back(*value);
        }
        return lines;
    }

    KfTest::TempFolder _dir;
    // Declared after _dir because members are built in declaration order and the path comes from
    // the folder. Destruction runs the other way, so the log goes before its folder.
    Orvel::OfflineEventLog _log{_dir / "analytics.jsonl"};
};

TEST_F(OfflineLogTest, AnalyticsServiceWritesOneJsonLinePerEventAfterItsOfflineNotice)
{
    Orvel::AnalyticsService service(_log);
    {
        KfTest::LogCapture log;
        EXPECT_FALSE(service.DesignEvent("early")); // not initialised: dropped, not recorded
        EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1);
    }
    {
        KfTest::LogCapture log;
        service.Initialize("key", "secret");
        // The second call must stay silent: the count below spans both calls and still expects one
        // notice.
        service.Initialize("key", "secret");
        EXPECT_EQ(log.Count("offline"), 1) << log.Dump();
    }
    using Status = Orvel::AnalyticsService::ProgressionStatus;
    EXPECT_TRUE(service.ProgressionEvent(Status::START, "Level", "3"));
    // The empty fourth argument only holds the place so that the score can be passed.
    EXPECT_TRUE(service.ProgressionEvent(Status::COMPLETE, "Level", "3", "", 120));
    EXPECT_TRUE(service.DesignEvent("menu:open", 2.5f));
    EXPECT_TRUE(service.DesignEvent("menu:close"));
    {
        KfTest::LogCapture log;
        // An empty progression id and an empty design name are each refused with a warning.
        EXPECT_FALSE(service.ProgressionEvent(Status::FAIL, ""));
        EXPECT_FALSE(service.DesignEvent(""));
        EXPECT_EQ(log.Count(Orvel::LogType::Warning), 2);
    }

    const auto lines = Lines();
    // Seven event calls were made: the early one and the two empty ones were refused, which leaves
    // four lines, in call order.
    ASSERT_EQ(lines.size(), 4u);
    for (const auto& line : lines)
    {
        EXPECT_EQ(line["service"], "analytics");
        EXPECT_TRUE(line["time"].is_string());
    }
    EXPECT_EQ(lines[0]["event"], "progression");
    EXPECT_EQ(lines[0]["status"], "start");
    EXPECT_EQ(lines[0]["ids"], Json::Value::array({"Level", "3"}));
    // A score that was not given is left out of the object rather than written as a zero; the same
    // goes for the value of "menu:close" below.
    EXPECT_FALSE(lines[0].contains("score"));
    EXPECT_EQ(lines[1]["status"], "complete");
    EXPECT_EQ(lines[1]["score"], 120);
    EXPECT_EQ(lines[2]["event"], "design");
    EXPECT_EQ(lines[2]["name"], "menu:open");
    // 2.5 has an exact binary form, so the float survives the trip through JSON text and can be
    // compared for equality.
    EXPECT_EQ(lines[2]["value"], 2.5);
    EXPECT_FALSE(lines[3].contains("value"));
}

TEST_F(OfflineLogTest, AnEventThatCannotBeWrittenIsReportedAsNotRecorded)
{
    // A plain file now sits where the log's parent folder would have to be, so the log file cannot
    // be created under it.
    ASSERT_TRUE(Orvel::Files::WriteText(_dir / "blocker", "x"));
    Orvel::OfflineEventLog blocked(_dir / "blocker/analytics.jsonl");
    Orvel::AnalyticsService service(blocked);
    // Initialised before the capture opens, so a refusal for missing initialisation is ruled out
    // and the error counted below comes from the failed write.
    service.Initialize();
    KfTest::LogCapture log;
    EXPECT_FALSE(service.DesignEvent("lost"));
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 1) << log.Dump();
}

TEST_F(OfflineLogTest, SocialClientInitialisesButEveryNetworkCallFails)
{
    Orvel::SocialClient client(_log);
    {
        KfTest::LogCapture log;
        EXPECT_FALSE(client.LogAppEvent("before_init", std::nullopt));
        EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1);
    }
    KfTest::LogCapture log;
    int initCalls = 0;
    client.Init([&] { ++initCalls; });
    // The callback has run by the time Init returns; no frame or wait is needed.
    EXPECT_EQ(initCalls, 1);
    EXPECT_TRUE(client.IsInitialized());
    EXPECT_EQ(log.Count("offline"), 1) << log.Dump();

    int loginCalls = 0;
    const auto onLogin = [&](const Orvel::SocialClient::LoginResult& result)
    {
        // The checks in this callback mean nothing if it is not run, so the calls are counted and
        // compared after both logins.
        ++loginCalls;
        EXPECT_FALSE(result.loggedIn);
        EXPECT_FALSE(result.error.empty());
        EXPECT_TRUE(result.accessToken.empty());
    };
    client.LogInWithReadPermissions({"public_profile"}, onLogin);
    client.LogInWithPublishPermissions({"publish_actions"}, onLogin);
    EXPECT_EQ(loginCalls, 2);
    EXPECT_FALSE(client.IsLoggedIn());
    EXPECT_TRUE(client.CurrentAccessToken().empty());

    int graphCalls = 0;
    // The request answers before it returns, with an error text and a null result.
    client.GraphGet("me/friends",
                    [&](const Orvel::SocialClient::GraphResult& result)
                    {
                        ++graphCalls;
                        EXPECT_FALSE(result.error.empty());
                        EXPECT_TRUE(result.result.is_null());
                    });
    EXPECT_EQ(graphCalls, 1);
    // Starts empty, so a non-empty text afterwards proves both that the callback ran and that it
    // carried an error.
    std::string refreshError;
    client.RefreshCurrentAccessToken([&](const std::string& error) { refreshError = error; });
    EXPECT_FALSE(refreshError.empty());

    // Recording an event needs no network, so it succeeds although the login and graph calls
    // failed.
    EXPECT_TRUE(client.LogAppEvent("Level_Complete", std::nullopt, {{"Level", 4}}));
    const auto lines = Lines();
    // The event sent before Init was refused, and the login, graph and refresh calls write no
    // line, so this is the first and only one.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["service"], "social");
    EXPECT_EQ(lines[0]["name"], "Level_Complete");
    EXPECT_EQ(lines[0]["parameters"]["Level"], 4);
}

TEST(WebPageBridgeTest, CallsFailWithoutAPageAndHandedInMessagesArrive)
{
    KfTest::LogCapture log;
    // The constructor logs the offline notice, which is why the capture is opened first.
    Orvel::WebPageBridge bridge;
    EXPECT_EQ(log.Count("offline"), 1) << log.Dump();
    EXPECT_FALSE(bridge.IsHostedInPage());
    // The arguments mix a number, a string and an empty std::monostate. With no page host the call
    // returns false and logs one warning.
    EXPECT_FALSE(bridge.CallPageFunction("QfbRequestAction", {0, std::string("login"), std::monostate{}}));
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1);

    std::vector<std::string> received;
    bridge.OnPageMessage().Add(
        [&](const std::string& path, const std::string& method, const std::string& text)
        { received.push_back(path + "|" + method + "|" + text); });
    // Delivery runs the listener before it returns. Joining the three parts with bars checks their
    // order as well as their text.
    bridge.DeliverPageMessage("/Root/Bridge", "DataCallback", "{\"requestID\":0}");
    EXPECT_EQ(received, std::vector<std::string>{"/Root/Bridge|DataCallback|{\"requestID\":0}"});
}

TEST(WebPageBridgeTest, APageHostReceivesTheCallsUntilItIsRemoved)
{
    KfTest::LogCapture log;
    Orvel::WebPageBridge bridge;
    std::vector<std::string> calls;
    bridge.SetPageHost(
        [&](const std::string& function, const std::vector<Orvel::WebPageBridge::Argument>& args)
        {
            calls.push_back(function + "/" + std::to_string(args.size()));
            // The host's return value becomes the result of CallPageFunction, so "Refused" gives
            // false even though the host was reached.
            return function != "Refused";
        });
    EXPECT_TRUE(bridge.IsHostedInPage());
    EXPECT_TRUE(bridge.CallPageFunction("QfbRequestData", {1, std::string("userInfo"), std::monostate{}}));
    EXPECT_FALSE(bridge.CallPageFunction("Refused", {}));
    // The count of 3 shows that the empty argument is passed on too and not dropped.
    EXPECT_EQ(calls, (std::vector<std::string>{"QfbRequestData/3", "Refused/0"}));
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 0);
    // A null host takes the page away: the next call fails without reaching the old function, so
    // the list stays at two.
    bridge.SetPageHost(nullptr);
    EXPECT_FALSE(bridge.IsHostedInPage());
    EXPECT_FALSE(bridge.CallPageFunction("QfbRequestData", {}));
    EXPECT_EQ(calls.size(), 2u);
}

TEST(AttributionServiceTest, StartingAnswersWithTheConversionDataError)
{
    Orvel::AttributionService service;
    std::vector<std::string> callbacks;
    service.OnCallback().Add(
        [&](const std::string& object, const std::string& method, const std::string& argument)
        { callbacks.push_back(object + "." + method + "(" + argument + ")"); });
    {
        KfTest::LogCapture log;
        // Starting before Init is refused with a warning and raises no callback.
        EXPECT_FALSE(service.Start());
        EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1);
    }
    EXPECT_TRUE(callbacks.empty());

    KfTest::LogCapture log;
    service.Init("dev-key", "app-id", "TrackerCallbacks");
    EXPECT_EQ(log.Count("offline"), 1) << log.Dump();
    // Start returns true because it was accepted; the failure arrives through the callback, which
    // has already run here.
    EXPECT_TRUE(service.Start());
    ASSERT_EQ(callbacks.size(), 1u);
    // The object name handed to Init comes back as the callback's first argument, giving
    // "TrackerCallbacks.", then the error method with the offline error in brackets.
    EXPECT_EQ(callbacks[0], std::string("TrackerCallbacks.") +
                                Orvel::AttributionService::CONVERSION_DATA_ERROR_METHOD + "(" +
                                Orvel::AttributionService::OFFLINE_ERROR + ")");
}

TEST(PhoneOsTest, GrantsNothingAndKnowsNothing)
{
    KfTest::LogCapture log;
    Orvel::PhoneOs os;
    EXPECT_EQ(log.Count("offline"), 1) << log.Dump();
    EXPECT_FALSE(os.HasActivity());
    EXPECT_FALSE(os.IsPermissionGranted("permission.READ_PHONE_STATE"));
    EXPECT_FALSE(os.RequestPermissions({"permission.READ_PHONE_STATE"}, 7));
    // The permission request accounts for the one warning; the two queries before it log none.
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1);
    // An empty optional says that the answer is unknown, which differs from a plain false.
    EXPECT_FALSE(os.AreNotificationsEnabled().has_value());
    EXPECT_FALSE(os.TelephonyDeviceId().has_value());
    EXPECT_FALSE(os.SecureSetting("device_id").has_value());
}

TEST(BuiltInAnalyticsTest, NeverClaimsToBeInitialised)
{
    KfTest::LogCapture log;
    Orvel::BuiltInAnalytics service;
    EXPECT_EQ(log.Count("offline"), 1) << log.Dump();
    service.SetEnabled(true);
    service.SetInitializeOnStartup(false);
    // Neither switching the service on nor asking it to resume makes it report itself as
    // initialised.
    EXPECT_FALSE(service.ResumeInitialization());
    EXPECT_FALSE(service.IsInitialized());
}
} // namespace

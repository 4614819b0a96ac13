// The analytics back-ends: design-event names, the built-in service's records, service keys, the bounded
// wait for the social library and the attribution callbacks.

#include "tests/services/analytics/AnalyticsFixture.h"

#include "services/analytics/AnalyticsSystem_Amplitude.h"
#include "services/analytics/AnalyticsSystem_AppsFlyer.h"
#include "services/analytics/AnalyticsSystem_FacebookAnalytics.h"
#include "services/analytics/AnalyticsSystem_Flurry.h"
#include "services/analytics/AnalyticsSystem_GameAnalytics.h"
#include "services/analytics/AnalyticsSystem_OrvelAnalytics.h"
#include "services/analytics/KorvaAppsFlyerTrackerCallbacks.h"

#include "engine/sdk/AttributionService.h"
#include "engine/sdk/SocialClient.h"

#include <fstream>

#include <gtest/gtest.h>

namespace
{
using namespace AnalyticsTest;
using KorvaEngine::Analytics::AnalyticsSystem_GameAnalytics;
using Seg = AnalyticsSystem_GameAnalytics::Seg;

// A name has up to five segments joined with ":". Absent and empty segments leave no separator
// behind, and a segment over 16 characters is cut and logs one error. In the first row the 20
// letters from a to t are cut after p.
TEST(DesignEventNameTest, SegmentsAreJoinedSkippingEmptyOnesAndCutOnWholeCharacters)
{
    struct Case
    {
        std::vector<Seg> segs;
        const char* name;
        int errors;
    };
    const Case cases[] = {
        {{"hello", std::nullopt, "", "abcdefghijklmnopqrst"}, "hello:abcdefghijklmnop", 1},
        {{"a", "b", "c", "d", "e"}, "a:b:c:d:e", 0},
        {{"exactly16chars!!"}, "exactly16chars!!", 0},
        {{"ééééééééééééééééé"}, "éééééééééééééééé", 1}, // 17 two-byte characters: 16 kept, none split
        {{"", std::nullopt}, "", 0},
    };
    for (const auto& c : cases)
    {
        // The row is const and may list fewer than five segments, so a copy is filled up with
        // absent ones to fit the five arguments.
        std::vector<Seg> s = c.segs;
        s.resize(5);
        KfTest::LogCapture log;
        EXPECT_EQ(AnalyticsSystem_GameAnalytics::GetDesignEventName(s[0], s[1], s[2], s[3], s[4]), c.name);
        EXPECT_EQ(log.Count(Orvel::LogType::Error), c.errors) << c.name;
    }
}

TEST_F(AnalyticsFixture, TheGameAnalyticsBackEndSendsDesignAndProgressionEventsButNoCustomOnes)
{
    AnalyticsFacade* facade = LoadFacade({{"GA", {{"type", "AnalyticsSystem_GameAnalytics"}}}}, {"GA"});
    ASSERT_TRUE(StartAndFinish(*facade));
    auto* ga = scene().Find("Analytics/GA")->GetComponent<AnalyticsSystem_GameAnalytics>();
    {
        // The capture lives only in this block, so its one warning stays out of the counts taken
        // further down.
        KfTest::LogCapture log;
        EXPECT_FALSE(ga->SendDesignEvent("", std::nullopt, 2.0f)) << "every segment empty: nothing is sent";
        EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1);
    }
    EXPECT_TRUE(ga->SendDesignEvent("shop", "open", 3.0f));
    EXPECT_TRUE(
        ga->SendProgressionEvent(AnalyticsSystem_GameAnalytics::EProgressionEvent::COMPLETE, "level1", 120));
    KfTest::LogCapture log;
    // Refused by the back-end itself and then counted by the facade, which logs one line for the
    // event with the number of systems that didn't process it.
    facade->CustomEvent("Game_Start", {{"Level", "1_1"}});
    EXPECT_EQ(log.Count("[AnalyticsSystem_GameAnalytics] CustomEvent is not supported"), 1);
    EXPECT_EQ(log.Count("[AnalyticsFacade] 1 analytics systems did not process the event: Game_Start"), 1);

    // Only the two accepted events may appear, in the order they were sent. The design event
    // without a name and the refused custom event leave no line.
    const auto lines = EventLogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].value("name", ""), "shop:open");
    EXPECT_EQ(lines[1].value("status", ""), "complete");
}

TEST_F(AnalyticsFixture, TheBuiltInBackEndRecordsTheGamesEvents)
{
    AnalyticsFacade* facade =
        LoadFacade({{"Built-in", {{"type", "AnalyticsSystem_OrvelAnalytics"}}}}, {"Built-in"});
    ASSERT_TRUE(StartAndFinish(*facade));
    KfTest::LogCapture log;
    facade->CustomEvent("Level_Failed", {{"Level", "4_3"}});
    // No warning means the facade found no back-end that failed to process the event, unlike in
    // the test before.
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 0) << log.Dump();
    const auto lines = EventLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].value("name", ""), "Level_Failed");
    EXPECT_EQ(lines[0]["parameters"], (AnalyticsData{{"Level", "4_3"}}));
    // The event went straight to the event log, so nothing is left queued in the shared outbox.
    EXPECT_TRUE(KorvaEngine::Analytics::AnalyticsOutbox::Shared().Entries().empty());
}

TEST_F(AnalyticsFixture, ServiceKeysComeFromTheKeyFileAndAreNeverLogged)
{
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before its path is set and the back-ends load. The outer names are back-end types
    // and the inner ones their key fields. One key is a number on purpose, and AppsFlyer has no
    // entry.
    std::ofstream(_folder.Path() + "/service_keys.json")
        << R"({"AnalyticsSystem_Amplitude": {"_apiKey": "amp-SECRET-1"},
               "AnalyticsSystem_Flurry": {"_androidApiKey": "fl-SECRET-2", "_iOSApiKey": 7}})";
    KorvaEngine::Analytics::AnalyticsKeys::SetFilePath(_folder.Path() + "/service_keys.json");
    // Capturing starts before the back-ends are loaded, so the search for keys at the end also
    // covers what is logged while they are read.
    KfTest::LogCapture log;
    AnalyticsFacade* facade = LoadFacade({{"Amp", {{"type", "AnalyticsSystem_Amplitude"}}},
                                          {"Flurry", {{"type", "AnalyticsSystem_Flurry"}}},
                                          {"AF", {{"type", "AnalyticsSystem_AppsFlyer"}}}},
                                         {"Amp", "Flurry", "AF"});
    ASSERT_TRUE(StartAndFinish(*facade));
    facade->CustomEvent("Game_Start", {});
    EXPECT_TRUE(scene()
                    .Find("Analytics/Amp")
                    ->GetComponent<KorvaEngine::Analytics::AnalyticsSystem_Amplitude>()
                    ->_pHasApiKey());
    // False although the Android key is a proper text, since the iOS one is the number 7.
    EXPECT_FALSE(scene()
                     .Find("Analytics/Flurry")
                     ->GetComponent<KorvaEngine::Analytics::AnalyticsSystem_Flurry>()
                     ->_pHasApiKeys())
        << "a key that is not a text stays empty";
    EXPECT_FALSE(scene()
                     .Find("Analytics/AF")
                     ->GetComponent<KorvaEngine::Analytics::AnalyticsSystem_AppsFlyer>()
                     ->_pHasDevKey())
        << "missing: empty";
    // All three are counted, so having a key, as Amplitude does here, is not enough for the event
    // to be processed.
    EXPECT_EQ(log.Count("[AnalyticsFacade] 3 analytics systems did not process the event: Game_Start"), 1);
    // Both text keys contain this word, so a single search covers them.
    EXPECT_EQ(log.Dump().find("SECRET"), std::string::npos) << "no key appears in the log";
}

TEST_F(AnalyticsFixture, WithoutTheSocialLibraryTheFacebookBackEndGivesUpAfterItsWait)
{
    // A precondition of the test: if the library were already running, the back-end would have
    // nothing to wait for and the times below would mean nothing.
    ASSERT_FALSE(Orvel::SocialClient::Instance().IsInitialized()) << "nothing in this program starts it";
    AnalyticsFacade* facade =
        LoadFacade({{"FB", {{"type", "AnalyticsSystem_FacebookAnalytics"}, {"_initTimeoutSecs", 1.0}}},
                    {"Main", Backend()}},
                   {"FB", "Main"});
    KfTest::LogCapture log;
    facade->OnStartInitialising();
    for (int i = 0; i < 4; ++i)
        Frame(*facade, 0.2f);
    EXPECT_FALSE(facade->_pIsInitialized()) << "still waiting at 0.8 s";
    // Two more frames bring the total to 1.2 s. Stopping at five would put it at about 1.0 s,
    // where float rounding could decide the outcome.
    for (int i = 0; i < 2; ++i)
        Frame(*facade, 0.2f);
    // The facade counts as initialised even though one back-end failed, so a missing library
    // delays the others but doesn't block them.
    EXPECT_TRUE(facade->_pIsInitialized()) << "given up after 1 s";
    EXPECT_EQ(log.Count("[AnalyticsSystem_FacebookAnalytics] The social network's library did not start"), 1);
    facade->CustomEvent("Game_Start", {});
    EXPECT_EQ(System("Main")->received.size(), 1u) << "the other back-ends go on";
}

TEST_F(AnalyticsFixture, AttributionCallbacksLogPayloadsByNameAndLengthAndRaiseTheirEvents)
{
    using Callbacks = KorvaEngine::Analytics::KorvaAppsFlyerTrackerCallbacks;
    ASSERT_TRUE(
        scene().LoadJson(nlohmann::json{{"objects",
                                         {{{"name", "AppsFlyerTrackerCallbacks"},
                                           {"components", {{{"type", "KorvaAppsFlyerTrackerCallbacks"}}}}}}}},
                         "callbacks.json", Orvel::LoadMode::Additive));
    std::vector<std::string> raised;
    // The event is static and the handler holds a reference to a local vector, so it is removed by
    // this id before the test ends.
    const auto id = Callbacks::_pOnReceiveConversionDataWithError().Add([&](const std::string& e)
                                                                        { raised.push_back(e); });
    KfTest::LogCapture log;
    // One frame lets the component's Start run, which is what the next check looks for.
    Step(1);
    EXPECT_TRUE(log.Contains("AppsFlyerTrackerCallbacks on Start"));
    // The third argument is the name of the scene object that receives the callbacks and must
    // match the one loaded above.
    Orvel::AttributionService::Instance().Init("", "", "AppsFlyerTrackerCallbacks");
    ASSERT_TRUE(Orvel::AttributionService::Instance().Start());
    // No step lies between starting the service and this check, so the error arrives during the
    // call to Start. The size is asserted first because the next lines read the first element.
    ASSERT_EQ(raised.size(), 1u) << log.Dump();
    EXPECT_EQ(raised[0], Orvel::AttributionService::OFFLINE_ERROR);
    const std::string line = "AppsFlyerTrackerCallbacks:: got conversion data error = <error, " +
                             std::to_string(raised[0].size()) + " characters>";
    EXPECT_EQ(log.Count(line), 1) << log.Dump();

    auto* callbacks = scene().Find("AppsFlyerTrackerCallbacks")->GetComponent<Callbacks>();
    // The link has 8 + 15 + 7 + 6 + 14 = 50 characters. The log may give that length but not the
    // text, as the link carries user data.
    callbacks->onInviteLinkGenerated("https://example.invalid/invite?user=private-person");
    EXPECT_EQ(log.Dump().find("private-person"), std::string::npos);
    EXPECT_TRUE(log.Contains("AppsFlyerTrackerCallbacks:: generated userInviteLink <link, 50 characters>"));
    Callbacks::_pOnReceiveConversionDataWithError().Remove(id);
}

TEST_F(AnalyticsFixture, TheAttributionBackEndWaitsForConversionDataAtMostItsTime)
{
    ASSERT_TRUE(scene().LoadJson(
        nlohmann::json{
            {"objects",
             {{{"name", "AF"},
               {"components",
                {{{"type", "AnalyticsSystem_AppsFlyer"}, {"_initWaitForConversionDataSecs", 0.5}}}}}}}},
        "af.json", Orvel::LoadMode::Additive));
    auto* af = scene().Find("AF")->GetComponent<KorvaEngine::Analytics::AnalyticsSystem_AppsFlyer>();
    int completed = 0;
    af->WaitForConversionData([&] { ++completed; });
    // Two steps of 0.2 s reach 0.4 s, short of the 0.5 s wait; the third makes 0.6 s and ends it.
    Step(2, 0.2f);
    EXPECT_EQ(completed, 0);
    Step(1, 0.2f);
    EXPECT_EQ(completed, 1);
    Step(3, 0.2f);
    EXPECT_EQ(completed, 1) << "called once";
    af->WaitForConversionData([&] { ++completed; });
    // The step that follows adds only 0.2 s to this second wait, so its end can't be the time
    // limit and must come from the data.
    af->OnConversionData();
    Step(1, 0.2f);
    EXPECT_EQ(completed, 2) << "data ends the wait at once";
    // Values become plain texts: the number 1 gives "1", a text keeps its content without JSON
    // quotes, and null gives an empty text while its key stays.
    EXPECT_EQ(KorvaEngine::Analytics::AnalyticsSystem_AppsFlyer::CopyEventDataFrom(
                  AnalyticsData{{"a", 1}, {"b", "x"}, {"c", nullptr}}),
              (std::map<std::string, std::string>{{"a", "1"}, {"b", "x"}, {"c", ""}}));
}
} // namespace

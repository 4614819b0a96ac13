/*
 * Drives the Facebook bridge from both sides: a test calls the bridge, a fake page records the
 * resulting call, and the answer goes back as JSON text to a named method of the object at the
 * bridge's path. An answer finds its callback through its requestID, so the order of the requests
 * decides which id an answer must carry. Login flags, token and waiting requests live in the
 * bridge and carry over between the steps of one test. One test takes the page away and lets the
 * bridge simulate the answers instead.
 */
#include "services/social/KorvaFacebook.h"

#include "engine/runtime/Engine.h"
#include "engine/scene/Transform.h"
#include "services/social/FacebookBackend_Korva_Web.h"
#include "services/social/FacebookFacade.h"
#include "tests/services/social/FakePage.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using Json = Orvel::Json::Value;

// A bridge on "Services/Social" (so the page addresses it as "/Services/Social") with a page that records
// every call.
class KorvaFacebookTest : public ::testing::Test
{
protected:
    KorvaFacebookTest()
    {
        Orvel::GameObject* services = _engine.scene().CreateObject("Services");
        bridge =
            _engine.scene().CreateObject("Social", &services->transform())->AddComponent<KorvaFacebook>();
        // The page sends its answers to this path, so it has to be read after the bridge's object
        // has its parent.
        page.path = bridge->_pFullName();
    }

    void Step(int frames, float dt = 0.1f)
    {
        for (int i = 0; i < frames; ++i)
            _engine.Step(dt);
    }
    /// A request whose answers are recorded (each answer's text).
    int Send(std::vector<std::string>& answers)
    {
        // This request is made first and left unanswered, so a second one is pending beside the
        // recorded one. An answer given to the wrong request then shows up in the pending count.
        bridge->RefreshFriendsList(nullptr);
        bridge->Invite([&answers](const Json& a) { answers.push_back(Orvel::Json::Write(a)); });
        return page.calls.back().RequestId();
    }

    // Declared before the page, so it is built first and destroyed last.
    Orvel::Engine _engine;
    KfTest::FakePage page;
    // Points into the scene, which owns the component; it dangles once the bridge's object is
    // destroyed.
    KorvaFacebook* bridge = nullptr;
};

TEST_F(KorvaFacebookTest, TheBridgeIsLiveWhileEnabledAndAddressedByItsPath)
{
    EXPECT_EQ(bridge->_pFullName(), "/Services/Social");
    EXPECT_EQ(KorvaFacebook::_pInstance(), bridge);
    KorvaFacebook* root = _engine.scene().CreateObject("Root")->AddComponent<KorvaFacebook>();
    // An object without a parent has no leading slash in its path, while a child's path starts
    // with one.
    EXPECT_EQ(root->_pFullName(), "Root");
    EXPECT_EQ(KorvaFacebook::_pInstance(), bridge) << "the first enabled bridge stays live";
    // Root's bridge is still enabled here, but it does not move up when the live one is switched
    // off: the instance becomes null.
    bridge->SetEnabled(false);
    EXPECT_EQ(KorvaFacebook::_pInstance(), nullptr);
}

TEST_F(KorvaFacebookTest, AnswersReachTheirCallbackOnceAndMalformedOnesAreOneWarning)
{
    std::vector<std::string> answers;
    const int id = Send(answers);
    const std::string idText = std::to_string(id);
    // The cases run in order against the same bridge. The bad ones come before the valid id, so
    // each must leave the request waiting, and the repeated id comes last, when its callback is
    // already used up. An unknown or used id is ignored without a warning; only malformed text
    // warns.
    const struct
    {
        const char* name;
        std::string text;
        // A running total over the cases so far, not the number this case adds.
        int answersAfter;
        int warnings;
    } cases[] = {
        {"unknown id", R"({"requestID": 999, "success": true})", 0, 0},
        {"missing requestID", R"({"success": true})", 0, 1},
        {"requestID as text", R"({"requestID": ")" + idText + R"(", "success": true})", 0, 1},
        {"requestID as a fraction", R"({"requestID": 0.5, "success": true})", 0, 1},
        {"requestID past the int range", R"({"requestID": 99999999999})", 0, 1},
        {"empty text", "", 0, 1},
        {"cut-off text", "{", 0, 1},
        {"not an object", "[1, 2]", 0, 1},
        {"nested too deep", std::string(100, '[') + std::string(100, ']'), 0, 1},
        {"too long", R"({"requestID": 0, "pad": ")" + std::string(2 << 20, 'x') + R"("})", 0, 1},
        {"the valid id", R"({"requestID": )" + idText + R"(, "success": true, "numInvites": 3})", 1, 0},
        {"the same id again", R"({"requestID": )" + idText + R"(, "success": false})", 1, 0},
    };
    for (const auto& c : cases)
    {
        // A new capture for each case, so the warnings counted are those of this case alone.
        KfTest::LogCapture log;
        KfTest::FakePage::Send(page.path, "ActionCallback", c.text);
        EXPECT_EQ(static_cast<int>(answers.size()), c.answersAfter) << c.name;
        EXPECT_EQ(log.Count(Orvel::LogType::Warning), c.warnings) << c.name << "\n" << log.Dump();
    }
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_NE(answers[0].find("\"numInvites\":3"), std::string::npos);
    // Ids count from 0, so the friends request has id 0. Had 0.5 been cut down to 0, or the
    // overlong text with id 0 been accepted, that request would have been answered and the count
    // would be 0.
    EXPECT_EQ(bridge->_pPendingRequestCount(), 1u) << "the friends request still waits";
}

TEST_F(KorvaFacebookTest, AuthStatusMembersCountOnlyWithTheirTypes)
{
    // Each status replaces the whole previous one. The second case follows a full login, so its
    // wrongly typed members must reset the flags to false and the texts to empty, not keep "T" and
    // "u". The last case likewise follows a logged-in state.
    const struct
    {
        const char* name;
        Json eventData;
        bool loggedIn, authorized;
        const char* token;
        const char* user;
    } cases[] = {
        {"all set", Json{{"isLoggedIn", true}, {"isAuthorized", true}, {"accessToken", "T"}, {"userID", "u"}},
         true, true, "T", "u"},
        {"flags as text and numbers",
         Json{{"isLoggedIn", "true"}, {"isAuthorized", 1}, {"accessToken", 5}, {"userID", nullptr}}, false,
         false, "", ""},
        {"nothing", Json::object(), false, false, "", ""},
        {"logged in, not authorised", Json{{"isLoggedIn", true}, {"isAuthorized", false}}, true, false, "",
         ""},
        {"status not an object", Json::array(), false, false, "", ""},
    };
    for (const auto& c : cases)
    {
        KfTest::LogCapture quiet;
        KfTest::FakePage::Send(
            page.path, "AuthStatusChangedCallback",
            Orvel::Json::Write(Json{{"eventID", "authStatusChanged"}, {"eventData", c.eventData}}));
        EXPECT_EQ(bridge->_pIsLoggedIn(), c.loggedIn) << c.name;
        EXPECT_EQ(bridge->_pIsAuthorized(), c.authorized) << c.name;
        EXPECT_EQ(bridge->_pAccessToken(), c.token) << c.name;
        EXPECT_EQ(bridge->_pUserId(), c.user) << c.name;
    }
    KfTest::LogCapture log;
    // The state before this is logged out, so applying the foreign event would show as a change to
    // true.
    KfTest::FakePage::Send(page.path, "AuthStatusChangedCallback",
                           R"({"eventID": "other", "eventData": {"isLoggedIn": true}})");
    EXPECT_FALSE(bridge->_pIsLoggedIn()) << "another event changes nothing";
}

TEST_F(KorvaFacebookTest, ArgumentsGoToThePageAsJsonData)
{
    bridge->Login({}, nullptr);
    // The first request of a new bridge has id 0; answering it finishes the first login before the
    // second is made.
    page.Send(page.path, "DataCallback", R"({"requestID": 0, "data": {"isLoggedIn": false}})");
    ASSERT_EQ(page.CallsFor("login").size(), 1u);
    EXPECT_EQ(page.CallsFor("login")[0].Args(), std::nullopt) << "no permissions: no arguments";
    const KfTest::FakePage::Call call = page.CallsFor("login")[0];
    EXPECT_EQ(call.function, "QfbRequestAction");
    // The object path and method name travel with the call and tell the page where to deliver its
    // answer.
    EXPECT_EQ(std::get<std::string>(call.arguments[3]), "/Services/Social");
    EXPECT_EQ(std::get<std::string>(call.arguments[4]), "ActionCallback");

    bridge->Login({"email", "user_friends"}, nullptr);
    page.Send(page.path, "DataCallback", R"({"requestID": 2, "data": {"isLoggedIn": false}})");
    ASSERT_EQ(page.CallsFor("login").size(), 2u);
    EXPECT_EQ(page.CallsFor("login")[1].Args(), (Json{{"scope", "email,user_friends"}}));

    // Holds double and single quotes, a backslash, a line break and a closing script tag:
    // characters that would break the call if the text were pasted into script source instead of
    // being passed as data.
    const std::string title = "Ann \"the\" O'Neil\\\n</script>";
    bridge->Share(title, "sum", "https://x.invalid/?a=1&b=2", "pic.png", nullptr);
    const std::optional<Json> share = page.CallsFor("share").at(0).Args();
    ASSERT_TRUE(share);
    EXPECT_EQ((*share)["name"], title) << "a quote in a name reaches the page as the same text";
    EXPECT_EQ((*share)["link"], "https://x.invalid/?a=1&b=2");
}

TEST_F(KorvaFacebookTest, LoginReadsTheStatusAfterTheLoginAnswer)
{
    // The page now answers by itself, and Flush delivers what it has queued. A login takes several
    // requests in turn, and the callback runs only when they are through.
    page.scripted = true;
    bool done = false;
    bridge->Login({"email"}, [&] { done = true; });
    page.Flush();
    EXPECT_TRUE(done);
    EXPECT_TRUE(bridge->_pIsLoggedIn()) << "the status is read fresh after the login";
    EXPECT_EQ(bridge->_pUserName(), "Ann");
    EXPECT_EQ(bridge->FriendsListString(), "f1,f2");
    EXPECT_EQ(bridge->UserAndFriendsListString(), "u1,f1,f2");
    // A query needs an authorised user and a path that starts with a slash. The second call fails
    // on the slash alone, and the one after the logout fails on the authorisation alone.
    EXPECT_TRUE(bridge->DoGraphQuery("/me/likes", nullptr));
    EXPECT_FALSE(bridge->DoGraphQuery("me/likes", nullptr));

    done = false;
    bridge->Logout([&] { done = true; });
    page.Flush();
    EXPECT_TRUE(done);
    EXPECT_FALSE(bridge->_pIsLoggedIn());
    EXPECT_FALSE(bridge->_pIsUserInfoValid());
    EXPECT_FALSE(bridge->DoGraphQuery("/me/likes", nullptr));
}

TEST_F(KorvaFacebookTest, NeitherTheTokenNorTheEmailReachesALogLine)
{
    // Opened before the facade starts, so the lines of start-up, login and the malformed answers
    // are all searched.
    KfTest::LogCapture log;
    page.scripted = true;
    auto facadeObject = _engine.scene().CreateObject("Facade");
    FacebookFacade* facade = facadeObject->AddComponent<FacebookFacade>();
    ASSERT_TRUE(facade->InitFacade(std::make_unique<FacebookBackend_Korva_Web>()));
    facade->InitFacebook();
    page.Flush();
    EXPECT_TRUE(bridge->_pIsInitialized());
    bool done = false;
    facade->Login([&] { done = true; });
    page.Flush();
    ASSERT_TRUE(done);
    EXPECT_EQ(facade->_pAccessToken(), "TKN");
    EXPECT_EQ(facade->GetUserInfo("email", ""), page.email);
    EXPECT_EQ(facade->_pFriendsListCsv(), "f1,f2");
    // Both answers are malformed and carry the secrets in their text, so a warning that quoted
    // what it received would be caught below.
    KfTest::FakePage::Send(page.path, "ActionCallback", "{\"requestID\": \"TKN " + page.email + "\"}");
    KfTest::FakePage::Send(page.path, "AuthStatusChangedCallback", "{\"eventID\": \"TKN\", " + page.email);
    for (const auto& line : log.Lines())
    {
        EXPECT_EQ(line.text.find("TKN"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(page.email), std::string::npos) << line.text;
    }
    // Shows that answers were logged at all; without it the search above could pass on an empty
    // log.
    EXPECT_TRUE(log.Contains("[QFB-Orvel] data response: requestID=")) << log.Dump();
}

TEST_F(KorvaFacebookTest, UnsentOrUnansweredRequestsFailTheirCallbacks)
{
    KfTest::LogCapture log;
    std::vector<Json> answers;
    const auto record = [&](const Json& a) { answers.push_back(a); };
    page.takesCalls = false;
    bridge->Invite(record);
    // The failure arrives inside the Invite call itself: no frame has run in between.
    ASSERT_EQ(answers.size(), 1u) << "a call the page did not take";
    EXPECT_EQ(answers[0]["success"], false);

    page.takesCalls = true;
    bridge->Invite(record);
    bridge->Like(record);
    EXPECT_EQ(answers.size(), 1u);
    _engine.scene().DestroyImmediate(&bridge->gameObject());
    // One refused call plus the two that were pending. The bridge pointer is not used after this.
    ASSERT_EQ(answers.size(), 3u) << "the bridge's end answers what it still waited for";
    EXPECT_EQ(answers[2]["success"], false);
    EXPECT_TRUE(answers[2].contains("error"));
}

TEST_F(KorvaFacebookTest, SimulatedAnswersArriveOneAfterAnother)
{
    // With no page host there is nobody to answer, so the fake data has to supply the answers.
    Orvel::WebPageBridge::Instance().SetPageHost(nullptr);
    bridge->_isUseFakeData = true;
    bridge->_fakeRequestTime = 1.0f;
    bridge->_fakeData = {{"userInfo", "social/fakebook.json"}};
    std::vector<std::pair<int, Json>> arrivals;
    int frame = 0;
    const auto at = [&](const Json& a) { arrivals.emplace_back(frame, a); };
    KfTest::LogCapture log;
    bridge->Invite(at);
    bridge->DoGraphQuery("/x", at); // not authorised: not sent
    bridge->RefreshConnectionStatus(nullptr);
    // Three requests are queued: invite, connection status and like. At 1.0 s each and 0.1 s a
    // frame they arrive near frames 10, 20 and 30; the middle one has no callback to record it, so
    // two arrivals are seen.
    bridge->Like([&](const Json& a) { at(a); });
    for (frame = 1; frame <= 40; ++frame)
        Step(1, 0.1f);
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_NEAR(arrivals[0].first, 10, 1);
    EXPECT_NEAR(arrivals[1].first, 30, 1) << "each delay counts from the previous delivery";
    // An action without canned data still gets an answer, marked as fake and naming the action,
    // besides the log line checked below.
    EXPECT_EQ(arrivals[0].second["fake"], true);
    EXPECT_EQ(arrivals[0].second["actionID"], "invite");
    EXPECT_TRUE(log.Contains("No fake data found for request [invite]"));

    bridge->RefreshUserInfo(nullptr);
    // Eleven frames make 1.1 s, just past the simulated delay of 1.0 s.
    Step(11);
    EXPECT_EQ(bridge->GetUserInfo("id", "none"), "none") << "canned data of the wrong shape gives no user";
    EXPECT_TRUE(bridge->_pIsUserInfoValid());
}

} // namespace

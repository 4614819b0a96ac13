/*
 * Tests the social facade together with its back-ends. Fakebook reads a small network from JSON
 * and plays a logged-in user from it, while the client library and web back-ends are run in a
 * state where they cannot do their work. The facade passes calls to the one back-end it was given.
 * Throughout, callbacks must be answered even when the request fails, because a caller may be
 * waiting for them.
 */
#include "services/social/FacebookBackend_FacebookSDK.h"
#include "services/social/FacebookBackend_Korva_Web.h"
#include "services/social/FacebookFacade.h"
#include "services/social/Fakebook.h"

#include "engine/runtime/Engine.h"
#include "startup/Facades.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using Json = Orvel::Json::Value;

// Cy has no picture and Dee's id is a number, so both are skipped as users. Of the six
// friendships, 1-3 then names an unknown user and one has no userB, which leaves four.
const char* kNetwork = R"({
  "users": [
    {"id": "1", "name": "Ann", "pic": "a.png"},
    {"id": "2", "name": "Bob", "pic": "b.png"},
    {"id": "3", "name": "Cy"},
    {"id": 4, "name": "Dee", "pic": "d.png"},
    {"id": "5", "name": "Eve", "pic": "e.png"}
  ],
  "friends": [
    {"userA": "1", "userB": "2"},
    {"userA": "5", "userB": "1"},
    {"userA": "1", "userB": "3"},
    {"userA": "1", "userB": "1"},
    {"userA": "2"},
    {"userA": "2", "userB": "5"}
  ]
})";

// Puts the fake network and the facade on one object but does not connect them; each test calls
// InitFacade itself where it needs a back-end.
class FakebookTest : public ::testing::Test
{
protected:
    FakebookTest()
    {
        Orvel::GameObject* object = _engine.scene().CreateObject("Social");
        fake = object->AddComponent<Fakebook>();
        facade = object->AddComponent<FacebookFacade>();
    }

    // Declared first, the engine outlives the two raw pointers, whose components belong to its
    // scene.
    Orvel::Engine _engine;
    Fakebook* fake = nullptr;
    FacebookFacade* facade = nullptr;
};

TEST_F(FakebookTest, UsersAndFriendshipsFromJsonSkippingBadEntries)
{
    ASSERT_TRUE(fake->ReadNetwork(kNetwork));
    std::vector<std::string> ids;
    for (const Fakebook::User& user : fake->_pUsers())
        ids.push_back(user._id);
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "5"}))
        << "users without a text id, name and pic are skipped";
    EXPECT_EQ(fake->_pFriendships().size(), 4u) << "friendships naming unknown users are skipped";
    // The argument is an index into the users read, not an id: 0 is user "1". Its friendships 1-2,
    // 5-1 and 1-1 give 2, 5 and 1, whichever side the user stands on.
    EXPECT_EQ(fake->FriendsOf(0), (std::vector<std::string>{"2", "5", "1"}))
        << "in friendship order, self once";
    EXPECT_EQ(fake->FriendsOf(1), (std::vector<std::string>{"1", "5"}));

    KfTest::LogCapture log;
    // A failed read also clears the network read before it, and each of the five texts logs one
    // warning.
    for (const char* bad : {"", "{", "[]", R"({"users": {}})", R"({"friends": []})"})
    {
        EXPECT_FALSE(fake->ReadNetwork(bad)) << bad;
        EXPECT_TRUE(fake->_pUsers().empty()) << bad;
    }
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 5);
}

TEST_F(FakebookTest, TheFacadeLogsInToTheFakeNetwork)
{
    fake->_username = "aNN";
    ASSERT_TRUE(facade->InitFacade(fake));
    ASSERT_TRUE(fake->ReadNetwork(kNetwork));
    bool done = false;
    // The flag is checked without running a frame, so the fake must answer inside the call.
    facade->Login([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_TRUE(facade->_pIsLoggedIn()) << "the name is found in another letter case";
    EXPECT_EQ(facade->_pUserName(), "Ann");
    EXPECT_EQ(facade->_pUserId(), "1");
    // The JSON holds no e-mail address; the fake builds one from the user's name and a fixed
    // domain.
    EXPECT_EQ(facade->GetUserInfo("email", ""), std::string("Ann@") + Fakebook::EMAIL_DOMAIN);
    // The count includes the user's friendship with itself.
    EXPECT_EQ(facade->_pFriendsCount(), 3);
    EXPECT_EQ(facade->_pFriendsListCsv(), "2,5,1");
    EXPECT_EQ(fake->OverrideProfilePicUrl("2", "square", true), "b.png");
    // An unknown id gives an empty address instead of an error.
    EXPECT_EQ(fake->OverrideProfilePicUrl("9", "square", true), "");

    KfTest::LogCapture log;
    std::vector<bool> results;
    const auto record = [&](bool ok) { results.push_back(ok); };
    facade->Share("n", "c", "s", "u", "i", record);
    facade->ShareAction("a", {{"k", "v"}}, record);
    facade->Invite("t", "m", record);
    EXPECT_EQ(results, (std::vector<bool>{false, false, false})) << "every callback is answered";

    facade->Logout();
    EXPECT_FALSE(facade->_pIsLoggedIn());
    // No user has this name, so the login fails. Its callback still runs, which is why the flag is
    // reset first.
    fake->_username = "Nobody";
    done = false;
    facade->Login([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_FALSE(facade->_pIsLoggedIn());
    EXPECT_TRUE(log.Contains("[FacebookFacade] Login failed"));
    Json info;
    // With nobody logged in, the answer is an object with an error key, not a call left
    // unanswered.
    fake->GetUserInfo([&](const Json& a) { info = a; });
    EXPECT_EQ(info, (Json{{"error", "no user info"}}));
}

TEST_F(FakebookTest, FacadeWithoutOrWithOneBackend)
{
    KfTest::LogCapture log;
    bool called = false;
    facade->Login([&] { called = true; });
    EXPECT_TRUE(called);
    // A null callback must be accepted here, even with no back-end to ask.
    facade->RefreshFriends(nullptr);
    std::vector<bool> results;
    facade->Invite("t", "m", [&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(log.Count("[FacebookFacade] No backend"), 2);
    EXPECT_TRUE(log.Contains("Initialise Facebook facade before inviting."));

    // A refused null back-end leaves the facade uninitialised, so the InitFacade call after it can
    // still succeed.
    EXPECT_FALSE(facade->InitFacade(std::unique_ptr<IFacebookBackend>()));
    EXPECT_TRUE(log.Contains("[FacebookFacade] Must specify backend"));
    ASSERT_TRUE(facade->InitFacade(fake));
    // The first back-end stays in place; a later one is turned down.
    EXPECT_FALSE(facade->InitFacade(std::make_unique<FacebookBackend_FacebookSDK>()));
    EXPECT_TRUE(log.Contains("[FacebookFacade] Already initialized"));
    EXPECT_EQ(facade->_pBackend(), fake);
    EXPECT_EQ(Facades<FacebookFacade>::Instance(), facade);

    // The facade does not own a back-end that is a component, so it has to notice when the scene
    // destroys it.
    _engine.scene().DestroyImmediate(fake);
    EXPECT_EQ(facade->_pBackend(), nullptr) << "a back-end on a destroyed component is gone";
}

TEST(FacebookBackendsTest, OfflineClientLibraryAndPageWithoutBridge)
{
    Orvel::Engine engine;
    FacebookFacade* facade = engine.scene().CreateObject("Facade")->AddComponent<FacebookFacade>();
    KfTest::LogCapture log;
    // No back-end is passed in, so the facade chooses its own.
    facade->Initialise();
    bool done = false;
    facade->Login([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_FALSE(facade->_pIsLoggedIn());
    std::vector<bool> results;
    const auto record = [&](bool ok) { results.push_back(ok); };
    facade->Share("n", "c", "s", "u", "i", record);
    facade->ShareAction("a", {}, record);
    facade->Invite("t", "m", record);
    EXPECT_EQ(results, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(log.Contains("Share not implemented"));
    EXPECT_TRUE(log.Contains("Invite not implemented"));

    // The web back-end is used directly here, without a facade, to show its own answers when the
    // page offers no bridge.
    FacebookBackend_Korva_Web web;
    web.InitBackend();
    EXPECT_TRUE(log.Contains("No KorvaFacebook instance"));
    // The same recorder is used again, so the three earlier answers have to go first.
    results.clear();
    web.Share("n", "c", "s", "u", "i", record);
    web.ShareAction("a", {}, record);
    web.Invite("t", "m", record);
    EXPECT_EQ(results, (std::vector<bool>{false, false, false})) << "no callback is left waiting";
    Json info, friends;
    web.GetUserInfo([&](const Json& a) { info = a; });
    web.GetFriends([&](const Json& a) { friends = a; });
    EXPECT_EQ(info, (Json{{"error", "no instance"}}));
    EXPECT_EQ(friends, (Json{{"error", "no instance"}}));
    EXPECT_FALSE(web._pIsLoggedIn());
}

} // namespace

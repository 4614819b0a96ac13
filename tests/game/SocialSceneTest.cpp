// The game scene carries the social facade on the offline fake network: it starts with the scene and
// logs in to the sample network (assets/social/fakebook.json) without any connection.

#include "tests/game/GameScenarioFixture.h"

#include "services/social/FacebookFacade.h"
#include "startup/Facades.h"
#include "tests/support/LogCapture.h"

namespace
{
class SocialSceneTest : public KfTest::GameScenarioFixture
{
};

TEST_F(SocialSceneTest, TheFacadeLogsInToTheSampleNetworkOffline)
{
    KfTest::LogCapture log;
    Load();
    FacebookFacade* facade = Facades<FacebookFacade>::Instance();
    ASSERT_NE(facade, nullptr);
    ASSERT_TRUE(
        RunUntil([&] { return facade->_pInitialisationState() == InitialisationState::FINISHED; }, 2.0f));
    EXPECT_TRUE(facade->_pIsLoggedIn());
    EXPECT_EQ(facade->_pUserName(), "Robin Kestrel");
    EXPECT_EQ(facade->_pFriendsListCsv(), "1002,1003,1004");
    EXPECT_TRUE(log.Contains("[FacebookFacade] Logged in (3 friends)"));
    EXPECT_FALSE(log.Contains("@fakebook.invalid")) << "no e-mail address in the log";
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 0) << log.Dump();
}
} // namespace

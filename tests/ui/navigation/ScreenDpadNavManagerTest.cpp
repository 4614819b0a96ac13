/*
 * Checks that ScreenDpadNavManager stays disabled as long as one disable request is outstanding,
 * and that it refuses button presses meanwhile.
 */
#include "ui/navigation/ScreenDpadNavManager.h"

#include "engine/scene/GameObject.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace
{
class ScreenDpadNavManagerTest : public KfTest::EngineFixture
{
protected:
    ScreenDpadNavManagerTest()
    {
        // Runs before the component is created, so the new manager starts from reset static state.
        ScreenDpadNavManager::ResetForNewRun();
        manager = scene().CreateObject("Nav")->AddComponent<ScreenDpadNavManager>();
    }
    ScreenDpadNavManager* manager = nullptr;
};

TEST_F(ScreenDpadNavManagerTest, NavigationComesBackOnlyWhenEveryDisableIsWithdrawn)
{
    KfTest::LogCapture log;
    ASSERT_TRUE(manager->_pIsEnabled()) << "on from the start";
    KorvaEngine::BooleanStateRequests::Context menu("menu"), tutorial("tutorial");
    manager->DisableDpadNavigation(&menu);
    manager->DisableDpadNavigation(&tutorial);
    EXPECT_FALSE(manager->_pIsEnabled());
    // Withdraws only the request made with this context; the one made with tutorial still counts.
    manager->ReenableDpadNavigation(&menu);
    EXPECT_FALSE(manager->_pIsEnabled()) << "the tutorial still holds it off";
    manager->AttemptPressSelectedButton();
    EXPECT_EQ(log.Count("[ScreenDpadNavManager] Can not press button when system disabled"), 1);
    manager->ReenableDpadNavigation(&tutorial);
    EXPECT_TRUE(manager->_pIsEnabled());
    // Two disables and two withdrawals give one line each way, because only a real change of state
    // is logged.
    EXPECT_EQ(log.Count("[ScreenDpadNavManager] isEnabled: False"), 1);
    EXPECT_EQ(log.Count("[ScreenDpadNavManager] isEnabled: True"), 1);
}
} // namespace

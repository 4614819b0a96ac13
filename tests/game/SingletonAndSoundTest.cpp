#include "game/GameManager.h"
#include "game/Singleton.h"
#include "game/SoundManager.h"

#include "engine/reflect/TypeRegistry.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

namespace
{
using GD = GameDefines::GlobalDefines;

class ProbeManager : public Singleton<ProbeManager>
{
    ORVEL_REFLECT(ProbeManager)
};
ORVEL_REGISTER_PLAIN_TYPE(ProbeManager, Orvel::Behaviour);

class SingletonTest : public KfTest::EngineFixture
{
};

TEST_F(SingletonTest, FindsTheFirstActiveManagerAndItsSuccessor)
{
    EXPECT_EQ(ProbeManager::_pInstance(), nullptr) << "none in the scene";
    Orvel::GameObject* hidden = scene().CreateObject("Hidden");
    hidden->SetActive(false);
    hidden->AddComponent<ProbeManager>();
    EXPECT_EQ(ProbeManager::_pInstance(), nullptr) << "an inactive manager is not found";

    Orvel::GameObject* first = scene().CreateObject("First");
    auto* a = first->AddComponent<ProbeManager>();
    EXPECT_EQ(ProbeManager::_pInstance(), a)
        << "found by the search that keeps running while the slot is empty";

    auto* b = scene().CreateObject("Second")->AddComponent<ProbeManager>();
    EXPECT_EQ(ProbeManager::_pInstance(), a) << "the remembered one while it exists";
    first->SetActive(false);
    EXPECT_EQ(ProbeManager::_pInstance(), a) << "kept while it exists, even inactive";

    scene().DestroyImmediate(first);
    EXPECT_EQ(ProbeManager::_pInstance(), b) << "the successor is found once it is destroyed";
}

struct EffectCase
{
    GD::eSoundEffect effect;
    const char* group;
    float delay;
};

TEST_F(SingletonTest, EachSoundEffectPlaysItsGroupAfterItsDelay)
{
    const EffectCase cases[] = {
        {GD::eSoundEffect::PICKUP, "Pickup", 0.0f},
        {GD::eSoundEffect::SHOOT, "Shoot", 0.0f},
        {GD::eSoundEffect::BREAK, "Break", 0.0f},
        {GD::eSoundEffect::FAIL, "Fail", 0.0f},
        {GD::eSoundEffect::LEVEL_COMPLETE, "LevelComplete", 0.5f},
        {GD::eSoundEffect::EXPLOSIVE_BALL, "ExplosiveBall", 0.0f},
    };
    auto* sound = scene().CreateObject("Sound")->AddComponent<SoundManager>();
    ASSERT_EQ(SoundManager::_pInstance(), sound);
    std::vector<std::pair<std::string, float>> played;
    sound->_onSoundEffectPlayed.Add([&](std::string_view group, float delay)
                                    { played.emplace_back(group, delay); });
    for (const auto& c : cases)
    {
        played.clear();
        sound->PlaySoundEffect(c.effect);
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0].first, c.group);
        EXPECT_FLOAT_EQ(played[0].second, c.delay);
    }
    played.clear();
    sound->PlaySoundEffect(static_cast<GD::eSoundEffect>(42));
    EXPECT_TRUE(played.empty()) << "a value outside the table plays nothing";
}
} // namespace

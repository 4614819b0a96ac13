// Retry and Reset rebuild the zones where the old ones stood: the old zones, whose targets a game may
// have knocked about, must not touch the new ones.

#include "tests/game/GameScenarioFixture.h"

#include "game/TargetObject.h"

#include "engine/physics/Rigidbody.h"

#include <string>
#include <vector>

namespace
{
enum class Rebuild
{
    RETRY,
    RESET,
};

struct RebuildCase
{
    const char* name;
    Rebuild rebuild;
};

void PrintTo(const RebuildCase& c, std::ostream* os)
{
    *os << c.name;
}

class ZoneRebuildTest : public KfTest::GameScenarioFixture, public ::testing::WithParamInterface<RebuildCase>
{
protected:
    std::vector<TargetObject*> Targets() const
    {
        std::vector<TargetObject*> targets;
        for (const auto& zone : levels()->_pActiveZoneObjects())
            if (zone)
                zone->GetComponentsInChildren(targets);
        return targets;
    }
};

TEST_P(ZoneRebuildTest, EveryRebuiltTargetIsStillKinematicAFrameLater)
{
    Load();
    // Disturb the first zone as a volley of balls would: every target falls loose and starts moving.
    std::vector<TargetObject*> old = Targets();
    ASSERT_GT(old.size(), 4u);
    int i = 0;
    for (TargetObject* target : old)
    {
        Orvel::Rigidbody* body = target->GetComponent<Orvel::Rigidbody>();
        ASSERT_NE(body, nullptr);
        body->SetKinematic(false);
        body->SetVelocity({0.5f * static_cast<float>(i % 3 - 1), 0.5f, 0.3f});
        ++i;
    }
    Step(10, KfTest::kFrame);

    if (GetParam().rebuild == Rebuild::RETRY)
        levels()->Retry(true);
    else
        levels()->Reset(true);
    const std::vector<TargetObject*> rebuilt = Targets();
    ASSERT_EQ(rebuilt.size(), old.size());
    std::vector<Orvel::Ref<TargetObject>> handles(rebuilt.begin(), rebuilt.end());
    Step(1, KfTest::kFrame);

    int loose = 0;
    for (const auto& target : handles)
    {
        ASSERT_TRUE(target);
        loose += target->GetComponent<Orvel::Rigidbody>()->IsKinematic() ? 0 : 1;
    }
    EXPECT_EQ(loose, 0) << "rebuilt targets knocked loose by the old zone's";
}

INSTANTIATE_TEST_SUITE_P(Table, ZoneRebuildTest,
                         ::testing::Values(RebuildCase{"retry", Rebuild::RETRY},
                                           RebuildCase{"reset", Rebuild::RESET}),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace

/*
 * Tests that pooled template instances are reused, counted and put away correctly, also when
 * objects are destroyed behind the pool's back. Spawn takes a ready instance or makes a new one,
 * and Recycle and RecycleAll switch instances off and make them ready again. PoolProbe reports
 * through globals, because the pool creates the instances and the tests hold no probe of their
 * own. Those globals and the pool are static, so the fixture resets them around each test.
 */
#include "engine/platform/TemplatePool.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <vector>

namespace
{
int g_created = 0;
glm::vec3 g_enabledAt{0.0f};
// When set, the next instance put away destroys this one at once from its disabled hook.
Orvel::Ref<Orvel::GameObject> g_destroyOnDisable;

class PoolProbe : public Orvel::Behaviour
{
    ORVEL_REFLECT(PoolProbe)
public:
    void OnCreated() override { ++g_created; }
    void OnEnabled() override { g_enabledAt = transform().Position(); }
    void OnDisabled() override
    {
        // An instance that is itself the chosen victim is skipped, so no object is destroyed from
        // inside its own disabled hook.
        if (Orvel::GameObject* victim = g_destroyOnDisable.Get(); victim && victim != &gameObject())
        {
            // Cleared before the destroy, so that hooks set off by it find no victim and do not
            // start another one.
            g_destroyOnDisable = nullptr;
            scene().DestroyImmediate(victim);
        }
    }
};
ORVEL_REGISTER_PLAIN_TYPE(PoolProbe, Orvel::Behaviour);

class TemplatePoolTest : public KfTest::EngineFixture
{
protected:
    TemplatePoolTest()
    {
        g_created = 0;
        Orvel::TemplatePool::Reset();
        _templ = Orvel::TemplateAsset::FromJson(
            nlohmann::json::parse(
                R"({"name":"Effect","components":[{"type":"PoolProbe"}],"children":[{"name":"Part"}]})"),
            "effect");
    }
    ~TemplatePoolTest() override
    {
        g_destroyOnDisable = nullptr;
        Orvel::TemplatePool::Reset();
    }
    Orvel::TemplateRef _templ;
};

TEST_F(TemplatePoolTest, ReadyInstancesAreReusedBeforeNewOnesAreMade)
{
    // Both instances exist from here on, but OnCreated waits for the first activation, so
    // g_created is still 0.
    ASSERT_TRUE(Orvel::TemplatePool::CreatePool(_templ, 2));
    EXPECT_EQ(Orvel::TemplatePool::ReadyCount(_templ), 2);
    EXPECT_EQ(g_created, 0) << "ready instances wait inactive";
    const std::size_t objects = scene().ObjectCount();

    auto* a = Orvel::TemplatePool::Spawn(_templ, glm::vec3(1, 2, 3));
    auto* b = Orvel::TemplatePool::Spawn(_templ, glm::vec3(4, 5, 6));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(scene().ObjectCount(), objects) << "no new objects while ready ones remain";
    EXPECT_TRUE(a->ActiveInHierarchy());
    // The global keeps the last enabled position, here that of b. A pool that activated first and
    // moved afterwards would leave another value.
    EXPECT_EQ(g_enabledAt, glm::vec3(4, 5, 6)) << "placed before its hooks run";

    auto* c = Orvel::TemplatePool::Spawn(_templ, glm::vec3(0));
    ASSERT_NE(c, nullptr);
    EXPECT_GT(scene().ObjectCount(), objects) << "an empty pool grows";

    EXPECT_TRUE(Orvel::TemplatePool::Recycle(a));
    EXPECT_FALSE(a->ActiveInHierarchy());
    // The two prepared instances and c were all in use, so a is the only ready one and must be the
    // one returned.
    EXPECT_EQ(Orvel::TemplatePool::Spawn(_templ, glm::vec3(0)), a) << "the recycled instance comes back";

    Orvel::TemplatePool::RecycleAll(_templ);
    EXPECT_EQ(Orvel::TemplatePool::SpawnedCount(_templ), 0);
    // Two instances were made in advance and one when the pool ran dry.
    EXPECT_EQ(Orvel::TemplatePool::ReadyCount(_templ), 3);
    EXPECT_FALSE(b->ActiveInHierarchy());
    EXPECT_FALSE(c->ActiveInHierarchy());
}

TEST_F(TemplatePoolTest, RefusesObjectsItDidNotSpawnAndSurvivesDestroyedInstances)
{
    KfTest::LogCapture log;
    auto* stranger = scene().CreateObject("Stranger");
    EXPECT_FALSE(Orvel::TemplatePool::Recycle(stranger));
    EXPECT_TRUE(log.Contains("'Stranger' was not spawned by a pool"));
    EXPECT_FALSE(Orvel::TemplatePool::CreatePool(Orvel::TemplateRef(), 3));

    // No pool was created for the template beforehand; Spawn works without one.
    auto* a = Orvel::TemplatePool::Spawn(_templ, glm::vec3(0));
    scene().DestroyImmediate(a);
    EXPECT_EQ(Orvel::TemplatePool::SpawnedCount(_templ), 0);
    EXPECT_NE(Orvel::TemplatePool::Spawn(_templ, glm::vec3(0)), nullptr);
}

TEST_F(TemplatePoolTest, RecycleAllCarriesOnWhenAHookDestroysAnotherSpawnedInstance)
{
    // A Ref turns empty when its object is destroyed, whereas a plain pointer to the destroyed
    // instance would dangle.
    std::vector<Orvel::Ref<Orvel::GameObject>> spawned;
    for (int i = 0; i < 4; ++i)
        spawned.emplace_back(Orvel::TemplatePool::Spawn(_templ, glm::vec3(static_cast<float>(i))));
    // The last spawned is put away first; its hook destroys one still waiting to be put away.
    g_destroyOnDisable = spawned[1];

    Orvel::TemplatePool::RecycleAll(_templ);

    EXPECT_FALSE(spawned[1]) << "destroyed by the hook";
    EXPECT_EQ(Orvel::TemplatePool::SpawnedCount(_templ), 0);
    // Four were spawned and one was destroyed, so three return to the pool; the destroyed one must
    // not be counted or handed out.
    EXPECT_EQ(Orvel::TemplatePool::ReadyCount(_templ), 3);
    for (int i : {0, 2, 3})
        EXPECT_FALSE(spawned[static_cast<std::size_t>(i)]->ActiveInHierarchy()) << i;
}
} // namespace

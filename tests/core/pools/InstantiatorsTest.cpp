/*
 * Tests two ways of making objects from a template: a pool that creates itself on first use and
 * keeps its instances for reuse, and a plain instantiator that makes a new copy on each call. Both
 * return null and log a message when they have no template. The fixture supplies the scene they
 * live in, and the last test looks for the destroyed copy only after Step() has run.
 */
#include "core/pools/BasicPrefabInstantiator.h"
#include "core/pools/OnDemandPrefabPool.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <vector>

namespace
{
using KorvaEngine::OnDemandPrefabPool;

class Spark : public Orvel::Behaviour
{
    ORVEL_REFLECT(Spark)
};
ORVEL_REGISTER_PLAIN_TYPE(Spark, Orvel::Behaviour);

Orvel::TemplateRef SparkTemplate()
{
    // The template is parsed on the first call and shared by later ones; its component entry names
    // the Spark class above.
    static const auto templ = Orvel::TemplateAsset::FromJson(
        nlohmann::json::parse(R"({"name":"Spark","components":[{"type":"Spark"}]})"), "spark");
    return Orvel::TemplateRef(templ);
}

class SparkPool : public OnDemandPrefabPool<SparkPool, Spark>
{
    ORVEL_REFLECT(SparkPool)
protected:
    Orvel::TemplateRef _pPrefab() const override { return SparkTemplate(); }
};
ORVEL_REGISTER_PLAIN_TYPE(SparkPool, KorvaEngine::PrefabPool);

// A pool whose subclass supplies no template.
class EmptyPool : public OnDemandPrefabPool<EmptyPool, Spark>
{
    ORVEL_REFLECT(EmptyPool)
protected:
    Orvel::TemplateRef _pPrefab() const override { return {}; }
};
ORVEL_REGISTER_PLAIN_TYPE(EmptyPool, KorvaEngine::PrefabPool);

class InstantiatorsTest : public KfTest::EngineFixture
{
};

TEST_F(InstantiatorsTest, OnDemandPoolMakesItselfOnceAndDoublesWithoutWarnings)
{
    KfTest::LogCapture log;
    SparkPool* pool = SparkPool::_pInstance();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(SparkPool::_pInstance(), pool);
    EXPECT_EQ(pool->gameObject().Name(), "SparkPool");
    EXPECT_EQ(pool->_pFreeCount(), SparkPool::INIT_POOL_SIZE);

    std::vector<Spark*> sparks;
    for (int i = 0; i < 17; ++i)
        sparks.push_back(pool->InstantiateTyped());
    for (Spark* s : sparks)
        ASSERT_NE(s, nullptr);
    EXPECT_EQ(sparks[0]->gameObject().Name(), "Spark (Clone)");
    // 17 requests leave 32 instances, so the pool grows by more than the one that was needed and
    // keeps spares.
    EXPECT_EQ(pool->_pInstances().size(), 32u);
    EXPECT_TRUE(pool->Destroy(sparks[3]));
    // Destroying a pooled object only switches it off, which is why its pointer can still be read
    // here.
    EXPECT_FALSE(sparks[3]->gameObject().ActiveSelf());
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 0) << log.Dump();

    // Kept across scene loads.
    ASSERT_TRUE(scene().LoadJson(nlohmann::json::parse(R"({"objects":[]})"), "empty.json"));
    EXPECT_EQ(SparkPool::_pInstance(), pool);
}

TEST_F(InstantiatorsTest, OnDemandPoolWithoutTemplateStaysUninitialised)
{
    KfTest::LogCapture log;
    EmptyPool* pool = EmptyPool::_pInstance();
    ASSERT_NE(pool, nullptr);
    // The pool object exists even without a template, but each request is refused with its own
    // message, not just the first.
    EXPECT_EQ(pool->InstantiateTyped(), nullptr);
    EXPECT_EQ(pool->InstantiateTyped(), nullptr);
    EXPECT_EQ(log.Count("[PrefabPool:EmptyPool] Not initialized"), 2);
}

TEST_F(InstantiatorsTest, BasicInstantiatorMakesAndDestroysCopies)
{
    auto* maker = scene().CreateObject("Maker")->AddComponent<KorvaEngine::BasicPrefabInstantiator>();
    KorvaEngine::IObjectInstantiator& instantiator = *maker;
    EXPECT_FALSE(instantiator._pCanReuseInstances());
    {
        KfTest::LogCapture log;
        EXPECT_EQ(instantiator.CreateInstance(), nullptr);
        EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1);
    }
    maker->_pPrefab(SparkTemplate());
    Orvel::GameObject* a = instantiator.CreateInstance();
    Orvel::GameObject* b = instantiator.CreateInstance();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->transform().Parent(), nullptr);
    // The raw pointer cannot tell whether the object is gone; the Ref turns false once it is.
    const Orvel::Ref<Orvel::GameObject> ref(a);
    instantiator.DestroyInstance(a);
    instantiator.DestroyInstance(nullptr);
    Step();
    EXPECT_FALSE(ref);
}
} // namespace

/*
 * Runs a prefab pool inside a live engine scene and checks which instance each allocation hands
 * out, what happens once all of them are active, how growth copies instances, and which calls are
 * refused. The fixture builds the pool object, hooks its state events, then configures and usually
 * initialises it; that order matters because initialising already fires free events. Instances are
 * numbered as they first appear in an event, so tests can compare whole sequences as text such as
 * "alloc:0". The last tests fill a pool ahead of time in a scene without an engine, and load one
 * from scene JSON.
 */
#include "core/pools/PrefabPool.h"

#include "engine/assets/AssetPaths.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

namespace
{
using KorvaEngine::PrefabPool;
using Policy = PrefabPool::EInstantiateFailedPolicy;

// Carried by every pooled instance; a reference field lets a template fail to instantiate, and a counter
// shows whether growth copied an instance or its template.
class PoolItem : public Orvel::Behaviour
{
    ORVEL_REFLECT(PoolItem)
public:
    Orvel::Ref<Orvel::GameObject> target;
    int hits = 0;
};
ORVEL_REGISTER_TYPE(PoolItem, Orvel::Behaviour)
{
    type.Field("target", &PoolItem::target).Field("hits", &PoolItem::hits);
}

// Builds a one-component template by pasting text into JSON; MakeTemplate("A") parses
// {"name":"A","components":[{"type":"PoolItem"}]}. The name goes in unescaped, so it must not
// contain quotes or backslashes.
Orvel::TemplateRef MakeTemplate(const std::string& name, bool broken = false)
{
    // The reference names an object that is not in the template, which makes instantiating it
    // fail. Without the flag the field is left out and the template works.
    const std::string target = broken ? R"(,"target":"NoSuchObject")" : "";
    return Orvel::TemplateAsset::FromJson(nlohmann::json::parse(R"({"name":")" + name +
                                                                R"(","components":[{"type":"PoolItem")" +
                                                                target + "}]}"),
                                          name);
}

// A pool object "Pool" with templates A and B, and a record of the pool's events.
class PrefabPoolTest : public KfTest::EngineFixture
{
protected:
    PrefabPoolTest() : a(MakeTemplate("A")), b(MakeTemplate("B")) {}

    // With initialise set to false the pool is configured but still empty, for tests that call it
    // too early or use its offline operations. The pointer belongs to the scene's "Pool" object,
    // so it must not be used after that object is destroyed.
    PrefabPool* MakePool(PrefabPool::Settings settings, bool initialise = true)
    {
        PrefabPool* pool = scene().CreateObject("Pool")->AddComponent<PrefabPool>();
        // Both handlers are added before Initialize, because filling the pool puts each new
        // instance into the free state. Added later, they would miss those first events, and
        // numbering would start with whichever instance was used first.
        pool->_OnSetInstanceStateAllocated().Add([this](Orvel::GameObject* g)
                                                 { events.push_back("alloc:" + Key(g)); });
        pool->_OnSetInstanceStateFree().Add([this](Orvel::GameObject* g)
                                            { events.push_back("free:" + Key(g)); });
        pool->Configure(settings);
        if (initialise)
            pool->Initialize();
        return pool;
    }

    // Instances by the order they were made, to name them in event records.
    std::string Key(Orvel::GameObject* g)
    {
        // emplace leaves an existing entry alone, so an instance keeps its first number. For a new
        // one the size is read before the insertion, which gives 0, then 1, then 2.
        auto [it, isNew] = keys.emplace(g->Id().index, static_cast<int>(keys.size()));
        return std::to_string(it->second);
    }

    // Four instances by default, two from each template. Usage tracking is on because tests read
    // the growth count and the usage report.
    PrefabPool::Settings Settings(Policy policy, int countA = 2, int countB = 2)
    {
        PrefabPool::Settings s;
        s._prefabs = {{a, countA}, {b, countB}};
        s._onInstantiateFailed = policy;
        s._isTrackUsage = true;
        return s;
    }

    Orvel::TemplateRef a, b;
    std::vector<std::string> events;
    // Maps the index part of an object id to its number. It is not reset along with events, so
    // "alloc:0" still means the same instance after events.clear().
    std::map<std::uint32_t, int> keys;
};

TEST_F(PrefabPoolTest, FreeInstancesWaitInactiveUnderTheContainer)
{
    PrefabPool* pool = MakePool(Settings(Policy::FAIL));
    ASSERT_EQ(pool->_pInstances().size(), 4u);
    for (const auto& ref : pool->_pInstances())
    {
        EXPECT_FALSE(ref->ActiveSelf());
        EXPECT_EQ(ref->transform().Parent(), &pool->transform());
    }
    EXPECT_EQ(events, (std::vector<std::string>{"free:0", "free:1", "free:2", "free:3"}));

    // Drops the four events from filling the pool, leaving just the allocate and return pair to
    // compare at the end.
    events.clear();
    // glm's quaternion constructor takes w first, so this is the identity rotation.
    Orvel::GameObject* first = pool->AllocateFromPool(glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    ASSERT_EQ(first, pool->_pInstances()[0].Get());
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(first->transform().Position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(pool->_pActiveCount(), 1);

    EXPECT_TRUE(pool->ReturnToPool(first));
    EXPECT_FALSE(first->ActiveSelf());
    // The instance was placed at (1, 2, 3), so a zero local position shows that returning it also
    // resets where it sits under the container.
    EXPECT_EQ(first->transform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(events, (std::vector<std::string>{"alloc:0", "free:0"}));
}

// Each row empties a pool of four and asks for a fifth instance. Failing keeps the size at 4 and
// gives none, reuse keeps it at 4 and gives instance 0, growing by one gives 5. Growing by the
// original count (4 + 4) and doubling (4 * 2) both give 8, since this is the first growth.
TEST_F(PrefabPoolTest, PoliciesWhenEveryInstanceIsActive)
{
    struct Case
    {
        Policy policy;
        int sizeAfter;   // instances once the extra allocation ran
        int resultIndex; // which instance the extra allocation returns (-1: none)
        bool canGrow, canReuse;
    };
    const Case cases[] = {
        {Policy::FAIL, 4, -1, false, false},      {Policy::USE_OLDEST, 4, 0, false, true},
        {Policy::GROW_BY_ONE, 5, 4, true, false}, {Policy::GROW_BY_ORIG, 8, 4, true, false},
        {Policy::GROW_DOUBLE, 8, 4, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.policy));
        // Created anew for each row, so the growth message counted below can come only from this
        // row's pool.
        KfTest::LogCapture log;
        PrefabPool* pool = MakePool(Settings(c.policy));
        for (int i = 0; i < 4; ++i)
            ASSERT_NE(pool->AllocateFromPool(), nullptr);
        Orvel::GameObject* extra = pool->AllocateFromPool();
        EXPECT_EQ(pool->_pCanGrow(), c.canGrow);
        EXPECT_EQ(pool->_pCanReuseInstances(), c.canReuse);
        ASSERT_EQ(static_cast<int>(pool->_pInstances().size()), c.sizeAfter);
        // New instances are appended, so after a growth the one handed out is the first new one,
        // at index 4, however many were added.
        EXPECT_EQ(extra, c.resultIndex < 0 ? nullptr : pool->_pInstances()[c.resultIndex].Get());
        // Grown instances are copies of instances 0, 1, 2, ... in turn.
        for (int i = 4; i < c.sizeAfter; ++i)
            EXPECT_EQ(pool->_pInstances()[i]->Name(), pool->_pInstances()[i - 4]->Name());
        // Four are active before the extra call. Growth makes that 5; reuse takes one that is
        // already active, so 5 - 1 = 4; a failed call leaves 4.
        EXPECT_EQ(pool->_pActiveCount(),
                  c.resultIndex < 0 ? 4 : 5 - (c.policy == Policy::USE_OLDEST ? 1 : 0));
        // origSize stays at the count made by initialising, so doubling reports currSize=8,
        // origSize=4.
        EXPECT_EQ(log.Count("- Has grown 1 times; currSize=" + std::to_string(c.sizeAfter) + ", origSize=4"),
                  c.canGrow ? 1 : 0);
        pool->gameObject().SetName("Done");
        // Destroyed at once because the next row creates another "Pool" in the same scene.
        scene().DestroyImmediate(&pool->gameObject());
    }
}

// Starts with one instance per template and allocates five times. The first two calls use what is
// there and the other three each grow the pool by one, which is why the growth count must end at
// 3.
TEST_F(PrefabPoolTest, GrowingByOneCopiesTheNextInstanceEachTime)
{
    PrefabPool::Settings s = Settings(Policy::GROW_BY_ONE, 1, 1);
    // Declares growth to be expected, which is why no warning may be logged by the end of the
    // test.
    s._isGrowOk = true;
    KfTest::LogCapture log;
    PrefabPool* pool = MakePool(s);
    // The live instances differ from their templates: growth must copy these values.
    pool->_pInstances()[0]->GetComponent<PoolItem>()->hits = 10;
    pool->_pInstances()[1]->GetComponent<PoolItem>()->hits = 20;
    for (int i = 0; i < 5; ++i)
        ASSERT_NE(pool->AllocateFromPool(), nullptr);
    ASSERT_EQ(pool->_pInstances().size(), 5u);
    const auto& all = pool->_pInstances();
    // Source of the copy at each index: the growth number, i - 2, modulo the original count of 2.
    // Index 2 copies 0, index 3 copies 1, and index 4 copies 0 again instead of the grown instance
    // 2. The two -1 entries stand for the original instances and are not read, as the loop starts
    // at 2.
    const int copiedFrom[] = {-1, -1, 0, 1, 0}; // wraps at the original count
    for (int i = 2; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        const auto& original = all[static_cast<std::size_t>(copiedFrom[i])];
        EXPECT_EQ(all[i]->Name(), original->Name());
        EXPECT_EQ(all[i]->GetComponent<PoolItem>()->hits, original->GetComponent<PoolItem>()->hits);
        EXPECT_EQ(all[i]->transform().Parent(), &pool->transform());
    }
    // Checked against the number as well, because the comparison in the loop would also hold if
    // both sides had fallen back to 0.
    EXPECT_EQ(all[2]->GetComponent<PoolItem>()->hits, 10);
    EXPECT_EQ(pool->_pUsageData()->_growCount, 3);
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 0) << "growth is expected: " << log.Dump();
}

// Reuse skips the return to the pool, so a listener sees a second "alloc" for an instance with no
// "free" in between. Clean-up that hangs on the free event does not run in this case.
TEST_F(PrefabPoolTest, UseOldestHandsTheOldestOutAgainWithoutAFreeStep)
{
    PrefabPool* pool = MakePool(Settings(Policy::USE_OLDEST, 1, 1));
    pool->AllocateFromPool();
    pool->AllocateFromPool();
    events.clear();
    EXPECT_EQ(pool->AllocateFromPool(), pool->_pInstances()[0].Get());
    // Being handed out again made instance 0 the newest, so the oldest is now instance 1. If reuse
    // did not move it to the back, this call would return instance 0 a second time.
    EXPECT_EQ(pool->AllocateFromPool(), pool->_pInstances()[1].Get());
    EXPECT_EQ(events, (std::vector<std::string>{"alloc:0", "alloc:1"}));
}

TEST_F(PrefabPoolTest, GrowingWithNothingToCopyGivesNone)
{
    KfTest::LogCapture log;
    PrefabPool::Settings s = Settings(Policy::GROW_BY_ORIG, 0, 0);
    // Replaces both entries: two instances of a template that fails to instantiate, and three of
    // an empty reference. Neither yields an instance, so the original count is 0 and growth has
    // nothing to copy.
    s._prefabs = {{MakeTemplate("Broken", true), 2}, {Orvel::TemplateRef(), 3}};
    PrefabPool* pool = MakePool(s);
    EXPECT_EQ(pool->_pOrigInstanceCount(), 0);
    // Both attempts report instance 0, since a failed attempt does not advance the number.
    EXPECT_EQ(log.Count("[PrefabPool:Pool] Failed to instantiate instance 0 from prefab 'Broken'"), 2)
        << log.Dump();
    EXPECT_EQ(pool->AllocateFromPool(), nullptr);
    EXPECT_EQ(pool->_pInstances().size(), 0u);
}

TEST_F(PrefabPoolTest, ReturningWhatIsNotActiveHereIsRefused)
{
    PrefabPool* pool = MakePool(Settings(Policy::FAIL));
    Orvel::GameObject* instance = pool->AllocateFromPool();
    Orvel::GameObject* stranger = scene().CreateObject("Stranger");
    // The first return succeeds and leaves the instance free, which turns the "double return" case
    // below into a second return of the same object.
    ASSERT_TRUE(pool->ReturnToPool(instance));
    events.clear();
    struct Case
    {
        const char* what;
        Orvel::GameObject* obj;
    };
    for (const Case& c :
         {Case{"double return", instance}, Case{"foreign object", stranger}, Case{"none", nullptr}})
    {
        KfTest::LogCapture log;
        // The set-up used ReturnToPool; this goes through Destroy, which has to refuse in the same
        // way, with false and one log line.
        EXPECT_FALSE(pool->Destroy(c.obj)) << c.what;
        EXPECT_EQ(log.Count("is not an active instance of this pool"), 1) << c.what;
    }
    // Refusal must leave the foreign object as it was: still active and not moved under the pool's
    // container.
    EXPECT_TRUE(stranger->ActiveSelf());
    EXPECT_EQ(stranger->transform().Parent(), nullptr);
    EXPECT_TRUE(events.empty());
    // A double return that was accepted would list the instance as free twice, and two later
    // callers could be given the same object. The count must stay at 4.
    EXPECT_EQ(pool->_pFreeCount(), 4);
}

TEST_F(PrefabPoolTest, ReturnAllPutsEveryInstanceBackOldestFirst)
{
    PrefabPool* pool = MakePool(Settings(Policy::FAIL));
    // Instance 3 is left free on purpose. It stays at the head of the free order and the returned
    // ones queue up behind it; a pool that reused the latest return first would hand out instance
    // 2 next.
    for (int i = 0; i < 3; ++i)
        pool->AllocateFromPool();
    events.clear();
    pool->ReturnAllToPool();
    EXPECT_EQ(events, (std::vector<std::string>{"free:0", "free:1", "free:2"}));
    EXPECT_EQ(pool->_pActiveCount(), 0);
    // Free order is now 3, 0, 1, 2.
    EXPECT_EQ(pool->AllocateFromPool(), pool->_pInstances()[3].Get());
    EXPECT_EQ(pool->AllocateFromPool(), pool->_pInstances()[0].Get());
}

TEST_F(PrefabPoolTest, NotInitialisedGivesNoneWhateverThePolicy)
{
    KfTest::LogCapture log;
    PrefabPool* pool = MakePool(Settings(Policy::GROW_DOUBLE), false);
    EXPECT_EQ(pool->AllocateFromPool(), nullptr);
    EXPECT_EQ(pool->CreateInstance(), nullptr);
    // One message from AllocateFromPool and one from CreateInstance. The policy would allow
    // growth, but it is not consulted before the pool is initialised.
    EXPECT_EQ(log.Count("[PrefabPool:Pool] Not initialized"), 2);
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 2);
    EXPECT_EQ(pool->_pActiveCount(), 0);
    // The refused calls must not spoil the pool: it can still be initialised afterwards.
    pool->SafeInitialize();
    EXPECT_TRUE(pool->_pIsInitialised());
}

TEST_F(PrefabPoolTest, ShuffleOfTwoInstancesAlwaysSwapsThem)
{
    // The shuffle must move both elements, which leaves B, A as the one possible result. An
    // ordinary uniform shuffle would keep A, B half of the time, and would slip through ten rounds
    // only once in 2^10 = 1024 runs.
    for (int round = 0; round < 10; ++round)
    {
        PrefabPool::Settings s = Settings(Policy::FAIL, 1, 1);
        s._isShuffleInstances = true;
        PrefabPool* pool = MakePool(s);
        EXPECT_EQ(pool->_pInstances()[0]->Name(), "B");
        EXPECT_EQ(pool->_pInstances()[1]->Name(), "A");
        scene().DestroyImmediate(&pool->gameObject());
    }
}

// One row per outcome for a pool of four: 2 used leaves 4 - 2 = 2 unused, 4 used is exactly all,
// and a fifth allocation makes it grow once to 5.
TEST_F(PrefabPoolTest, UsageReport)
{
    struct Case
    {
        int allocations;
        Policy policy;
        const char* line;
    };
    const Case cases[] = {
        {2, Policy::FAIL, "[PrefabPool:Pool] - Has NOT Used Some Allocations: 2"},
        {4, Policy::FAIL, "[PrefabPool:Pool] - Has Used ALL Allocations, Consider Raising"},
        {5, Policy::GROW_BY_ONE, "[PrefabPool:Pool] - Has grown 1 times; currSize=5, origSize=4"},
    };
    for (const Case& c : cases)
    {
        KfTest::LogCapture log;
        PrefabPool* pool = MakePool(Settings(c.policy));
        for (int i = 0; i < c.allocations; ++i)
            pool->AllocateFromPool();
        // Growth logs its own message during the allocations, so the log is cleared to leave just
        // the report's line.
        log.Clear();
        pool->ReportUsage();
        ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
        EXPECT_EQ(log.Lines()[0].type, Orvel::LogType::Log);
        EXPECT_EQ(log.Lines()[0].text, c.line);
        scene().DestroyImmediate(&pool->gameObject());
    }
}

TEST_F(PrefabPoolTest, ContainerOverrideAndStateSettingSwitch)
{
    Orvel::GameObject* shelf = scene().CreateObject("Shelf");
    PrefabPool::Settings s = Settings(Policy::FAIL, 1, 0);
    // Instances go under the shelf instead of the pool's own object, and the instance name
    // replaces the template's, so "A" becomes "Item".
    s._instanceContainerOverride = shelf;
    s._instanceName = "Item";
    PrefabPool* pool = MakePool(s);
    EXPECT_EQ(&pool->_pInstanceContainerTransform(), &shelf->transform());
    EXPECT_EQ(pool->_pInstances()[0]->transform().Parent(), &shelf->transform());
    EXPECT_EQ(pool->_pInstances()[0]->Name(), "Item");

    PrefabPool::Settings manual = Settings(Policy::FAIL, 1, 0);
    // With this switched off, freeing an instance does not deactivate it, so the first instance is
    // still active right after initialising.
    manual._isEnableDefaultInstanceStateSetting = false;
    PrefabPool* other = MakePool(manual);
    Orvel::GameObject* instance = other->_pInstances()[0].Get();
    EXPECT_TRUE(instance->ActiveSelf()); // the pool leaves activation to its owner
    EXPECT_EQ(other->AllocateFromPool(), instance);
}

TEST_F(PrefabPoolTest, OfflineOperationsAreRefusedWhilePlaying)
{
    KfTest::LogCapture log;
    PrefabPool::Settings s = Settings(Policy::FAIL);
    // Offline creation is allowed by the settings, so the refusals below can come only from the
    // engine running.
    s._isCreateOffline = true;
    PrefabPool* pool = MakePool(s, false);
    EXPECT_FALSE(pool->OfflineCreateInstances());
    EXPECT_FALSE(pool->OfflineDestroyInstances());
    EXPECT_EQ(log.Count("[PrefabPool:Pool] Offline create not allowed when playing"), 1);
    EXPECT_EQ(log.Count("[PrefabPool:Pool] Offline destroy not allowed when playing"), 1);
    // Made offline but never created: initialising gives an empty pool, not a crash.
    pool->Initialize();
    EXPECT_EQ(pool->AllocateFromPool(), nullptr);
}

TEST(PrefabPoolOfflineTest, InstancesAreMadeAheadOfTimeOnlyWhenAllowed)
{
    KfTest::LogCapture log;
    Orvel::Scene scene; // no engine running: the scene is being edited
    PrefabPool* pool = scene.CreateObject("Pool")->AddComponent<PrefabPool>();
    PrefabPool::Settings s;
    s._prefabs = {{MakeTemplate("A"), 3}};
    // Offline creation has not been enabled yet, so with no engine running it is the settings that
    // refuse both calls.
    pool->Configure(s);
    EXPECT_FALSE(pool->OfflineCreateInstances());
    EXPECT_EQ(log.Count("[PrefabPool:Pool] Offline create not allowed by settings"), 1);
    EXPECT_FALSE(pool->OfflineDestroyInstances());
    EXPECT_EQ(log.Count("[PrefabPool:Pool] Offline destroy not allowed by settings"), 1);

    s._isCreateOffline = true;
    pool->Configure(s);
    ASSERT_TRUE(pool->OfflineCreateInstances());
    ASSERT_TRUE(pool->OfflineCreateInstances()); // again: replaces the first set
    EXPECT_EQ(pool->_pInstances().size(), 3u);
    // Three and not six: the second call must remove the first set's objects from the scene, not
    // merely drop them from the list.
    EXPECT_EQ(pool->transform().ChildCount(), 3u);
    pool->Initialize(); // uses the instances made ahead of time
    EXPECT_EQ(pool->_pFreeCount(), 3);
    ASSERT_TRUE(pool->OfflineDestroyInstances());
    EXPECT_EQ(pool->transform().ChildCount(), 0u);
}

// A pool described in a scene file, initialising itself when created.
class PrefabPoolSceneFileTest : public KfTest::EngineFixture
{
protected:
    PrefabPoolSceneFileTest()
    {
        // The asset root and the template cache are reached through static calls and outlast this
        // test, so the old root is kept for the destructor to put back.
        _previousRoot = Orvel::AssetPaths::Root();
        _dir = std::filesystem::temp_directory_path() /
               ("kf_prefab_pool_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::create_directories(_dir / "templates");
        Orvel::AssetPaths::SetRoot(_dir.string());
        // Cleared after the switch, so that a template cached under the previous root is not
        // served for the same relative path.
        Orvel::TemplateAsset::ClearCache();
        // The stream is a temporary, closed at the end of this statement, so the template is
        // complete on disk before a test loads it.
        std::ofstream(_dir / "templates" / "coin.json")
            << R"({"name":"Coin","components":[{"type":"PoolItem"}]})";
    }
    ~PrefabPoolSceneFileTest() override
    {
        // The root goes back first, then the cache is emptied so later tests do not get this coin
        // template, and the folder is deleted last.
        Orvel::AssetPaths::SetRoot(_previousRoot);
        Orvel::TemplateAsset::ClearCache();
        std::filesystem::remove_all(_dir);
    }
    std::string _previousRoot;
    std::filesystem::path _dir;
};

TEST_F(PrefabPoolSceneFileTest, SettingsComeFromTheFile)
{
    // The AWAKE setting makes the pool fill itself while the scene loads, so the test does not
    // call Initialize. The policy is written by its enumerator name, and the template path is
    // relative to the asset root set above.
    const auto json = nlohmann::json::parse(R"({"objects":[{"name":"Coins","components":[{"type":"PrefabPool",
        "_initType":"AWAKE","_prefabs":[{"_prefab":"templates/coin.json","_count":3}],
        "_onInstantiateFailed":"GROW_DOUBLE","_instanceName":"Coin"}]}]})");
    ASSERT_TRUE(scene().LoadJson(json, "coins.json"));
    auto* pool = scene().Find("Coins")->GetComponent<PrefabPool>();
    ASSERT_NE(pool, nullptr);
    EXPECT_TRUE(pool->_pIsInitialised());
    EXPECT_EQ(pool->_pFreeCount(), 3);
    EXPECT_TRUE(pool->_pCanGrow());
}
} // namespace

/*
 * Exercises a manager that hands out pooled components and takes them back, using a small Token
 * behaviour whose hooks write to one shared event list. The fixture writes the templates, builds a
 * pool and then loads a manager from JSON that names the pool by its scene path, so the pool is
 * made first. A test then creates and destroys tokens through the manager and compares the event
 * list, the active list and the captured log with what it expects. The last two tests cover when a
 * manager initialises and how the singleton variant treats a duplicate.
 */
#include "startup/InstanceManager.h"
#include "tests/startup/StartupFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace startup_test
{
namespace
{
using KorvaEngine::PrefabPool;
using Policy = PrefabPool::EInstantiateFailedPolicy;

// The list is a function-local static because tokens and managers both append to it and have no
// other link to the test. It outlives a single test, so the fixture constructor empties it.
std::vector<std::string>& Events()
{
    static std::vector<std::string> events;
    return events;
}

class Token : public Orvel::Behaviour, public KorvaEngine::ManagedInstance<Token>
{
    ORVEL_REFLECT(Token)
public:
    std::string label;
    std::function<void(Token*)> onDestroy;
    void OnInstanceCreated() override { Events().push_back("created " + label); }
    // The event is recorded before the hook runs, so a hook that destroys a neighbour adds that
    // neighbour's entry after this one.
    void OnDestroyInstance() override
    {
        Events().push_back("destroyed " + label);
        // The hook is copied out and the member cleared before the call. A hook that destroys its
        // own token therefore cannot start itself again, and the copy keeps the callable alive
        // while it runs.
        if (auto hook = onDestroy)
        {
            onDestroy = nullptr;
            hook(this);
        }
    }
};
ORVEL_REGISTER_PLAIN_TYPE(Token, Orvel::Behaviour);

class TokenManager : public KorvaEngine::InstanceManager<Token>
{
    ORVEL_REFLECT(TokenManager)
public:
    int initialised = 0;

protected:
    // Counts completed initialisations, so a test can tell a repeated one from a call that was
    // refused.
    void OnManagerInitialized() override { ++initialised; }
    // Uses a different prefix from the token's own hook, which makes the order of the two visible:
    // the tests expect the manager's entry first.
    void OnInstanceCreated(Token* inst) override { Events().push_back("manager created " + inst->label); }
};
ORVEL_REGISTER_TYPE(TokenManager, Orvel::Behaviour)
{
    ReflectInstanceManagerFields<TokenManager>(type);
}

// Passing the class itself as the second template argument gives the manager the static instance
// access that the singleton test uses; TokenManager leaves it out, so several of those can share a
// scene.
class TheTokenManager : public KorvaEngine::InstanceManager<Token, TheTokenManager>
{
    ORVEL_REFLECT(TheTokenManager)
};
ORVEL_REGISTER_TYPE(TheTokenManager, Orvel::Behaviour)
{
    ReflectInstanceManagerFields<TheTokenManager>(type);
}

class InstanceManagerTest : public StartupFixture
{
protected:
    InstanceManagerTest()
    {
        // Entries left by an earlier test in the same process would otherwise show up in the first
        // comparison.
        Events().clear();
        Write("token.json", R"({"name":"Token","active":false,"components":[{"type":"Token"}]})");
        // This template has no Token component, so a pool of it can supply an object but never a
        // usable instance.
        Write("plain.json", R"({"name":"Plain","active":false})");
    }

    /// A pool object "Pool" of count copies of the template.
    PrefabPool* MakePool(Policy policy, int count, const std::string& templ = "token.json",
                         const std::string& name = "Pool")
    {
        // The object name matters: managers find the pool by path, so "Pool" is reached as
        // "/Pool".
        PrefabPool* pool = scene().CreateObject(name)->AddComponent<PrefabPool>();
        PrefabPool::Settings settings;
        settings._prefabs = {{Orvel::TemplateRef(Orvel::TemplateAsset::Load(templ)), count}};
        settings._onInstantiateFailed = policy;
        pool->Configure(settings);
        return pool;
    }
    template <typename M>
    M* MakeManager(const std::string& type, const std::string& name, const std::string& fields)
    {
        // The comma is added only when there are fields, since a comma before the closing brace
        // would make the JSON invalid.
        Load(R"({"objects":[{"name":")" + name + R"(","components":[{"type":")" + type + R"(")" +
             (fields.empty() ? "" : "," + fields) + "}]}]}");
        return scene().Find(name)->GetComponent<M>();
    }
    /// Creates instances labelled by the letters.
    std::vector<Token*> Create(KorvaEngine::InstanceManager<Token>& manager, const std::string& labels)
    {
        // A failed creation is kept as null, so the position in the result still matches the
        // position of the letter in labels.
        std::vector<Token*> made;
        for (char c : labels)
        {
            Token* t = manager.CreateInstance();
            if (t)
                t->label = std::string(1, c);
            made.push_back(t);
        }
        // Labels are assigned after CreateInstance returns, so the creation entries carry an empty
        // or earlier label. They are dropped here, and the test starts from an empty list.
        Events().clear();
        return made;
    }
};

TEST_F(InstanceManagerTest, CreatesFromThePoolAndTakesBack)
{
    MakePool(Policy::FAIL, 2);
    auto* manager = MakeManager<TokenManager>("TokenManager", "Manager", R"("_prefabPool":"/Pool")");
    ASSERT_TRUE(manager->_pIsInitialized());
    Token* a = manager->CreateInstance();
    ASSERT_NE(a, nullptr);
    a->label = "a";
    EXPECT_TRUE(a->gameObject().ActiveSelf());
    EXPECT_EQ(manager->_pActiveList().Count(), 1);
    // Both labels are empty because the hooks ran inside CreateInstance, before the label was set
    // to "a".
    EXPECT_EQ(Events(), (std::vector<std::string>{"manager created ", "created "}));

    Events().clear();
    EXPECT_TRUE(a->DestroySelf());
    EXPECT_EQ(Events(), (std::vector<std::string>{"destroyed a"}));
    EXPECT_FALSE(a->gameObject().ActiveSelf());
    EXPECT_TRUE(manager->_pActiveList().IsEmpty());
    EXPECT_FALSE(a->DestroySelf()); // no longer handed out

    KfTest::LogCapture log;
    // The token is already back in the pool, so this call must only log; the list still holds the
    // single "destroyed a" from before.
    manager->DestroyInstance(a);
    EXPECT_EQ(log.Count("[InstanceManager] DestroyInstance: the instance is not one of this manager's"), 1);
    EXPECT_TRUE(Events().size() == 1u) << "nothing more was destroyed";
}

TEST_F(InstanceManagerTest, DestroyAllVisitsEachLiveInstanceOnceWhateverTheHooksDestroy)
{
    struct Case
    {
        const char* label;
        // Index of the instance whose hook destroys another, and which one (relative: +1 successor,
        // -1 predecessor, 0 itself).
        int hooked;
        int target;
        // Given in sorted order, because the test fixes which tokens are destroyed and how often,
        // not the sequence.
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"successor", 0, +1, {"destroyed a", "destroyed b", "destroyed c", "destroyed d"}},
        {"predecessor", 2, -1, {"destroyed a", "destroyed b", "destroyed c", "destroyed d"}},
        {"itself", 1, 0, {"destroyed a", "destroyed b", "destroyed c", "destroyed d"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Objects of earlier cases stay in the scene, so each case gets its own pool and manager
        // names. Otherwise the path could lead to a pool of another case.
        MakePool(Policy::FAIL, 4, "token.json", std::string("Pool ") + c.label);
        auto* manager = MakeManager<TokenManager>("TokenManager", std::string("Manager ") + c.label,
                                                  std::string(R"("_prefabPool":"/Pool )") + c.label + "\"");
        std::vector<Token*> made = Create(*manager, "abcd");
        // All three cases aim at "b": 0 + 1, 2 - 1 and 1 + 0 each give index 1. What differs is
        // whose hook does it, and so whether "b" is still ahead, already gone or in progress.
        Token* target = made[static_cast<std::size_t>(c.hooked + c.target)];
        made[static_cast<std::size_t>(c.hooked)]->onDestroy = [manager, target](Token*)
        { manager->DestroyInstance(target); };
        KfTest::LogCapture log;
        manager->DestroyAllInstances();
        // A token destroyed twice would add a fifth entry and a skipped one would leave three, so
        // comparing the sorted copy catches both.
        std::vector<std::string> sorted = Events();
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, c.expected);
        EXPECT_TRUE(manager->_pActiveList().IsEmpty());
        for (Token* t : made)
            EXPECT_FALSE(t->gameObject().ActiveSelf());
    }
}

TEST_F(InstanceManagerTest, ReusedLiveInstanceIsCreatedAnewAndObjectsWithoutTheComponentGoBack)
{
    MakePool(Policy::USE_OLDEST, 2);
    auto* manager = MakeManager<TokenManager>("TokenManager", "Manager", R"("_prefabPool":"/Pool")");
    std::vector<Token*> made = Create(*manager, "ab");
    // Both pooled objects are in use, so the third request takes back the oldest, "a".
    Token* again = manager->CreateInstance();
    EXPECT_EQ(again, made[0]);
    // The reused token goes through a full destroy and create. Its label survives because it is
    // the same component, which is why the creation entries read "a" here.
    EXPECT_EQ(Events(), (std::vector<std::string>{"destroyed a", "manager created a", "created a"}));
    EXPECT_EQ(manager->_pActiveList().Count(), 2);

    KfTest::LogCapture log;
    PrefabPool* plain = MakePool(Policy::FAIL, 1, "plain.json", "Plain Pool");
    manager->SetPrefabPool(plain);
    EXPECT_EQ(log.Count("[InstanceManager] SetPrefabPool: Reinitializing prefab pool"), 1);
    // The object from the plain pool lacks a Token, so the caller gets null. The object must not
    // stay allocated, hence 0 active and 1 free below.
    EXPECT_EQ(manager->CreateInstance(), nullptr);
    EXPECT_EQ(log.Count("has no Token; it goes back to the pool"), 1) << log.Dump();
    EXPECT_EQ(plain->_pActiveCount(), 0);
    EXPECT_EQ(plain->_pFreeCount(), 1);

    manager->SetPrefabPool(nullptr);
    EXPECT_EQ(manager->CreateInstance(), nullptr);
    EXPECT_EQ(log.Count("[InstanceManager] CreateInstance: there is no prefab pool"), 1) << log.Dump();
}

TEST_F(InstanceManagerTest, InitialisesOnceAtTheChosenTimeAndSubscribesOnce)
{
    MakePool(Policy::FAIL, 2);
    KfTest::LogCapture log;
    auto* manual =
        MakeManager<TokenManager>("TokenManager", "Manual", R"("_initType":"MANUAL","_prefabPool":"/Pool")");
    EXPECT_FALSE(manual->_pIsInitialized());
    manual->Initialize();
    manual->Initialize();
    // The second explicit call runs the initialisation again and logs it, so the counter reads 2.
    EXPECT_EQ(manual->initialised, 2);
    EXPECT_EQ(log.Count("[InstanceManager] _Initialize: Reinitializing"), 1);
    int allocated = 0;
    scene().Find("Pool")->GetComponent<PrefabPool>()->_OnSetInstanceStateAllocated().Add(
        [&](Orvel::GameObject*) { ++allocated; });
    // One subscriber is the lambda just added and the other is the manager; a second subscription
    // from the repeated initialisation would make it 3.
    EXPECT_EQ(scene().Find("Pool")->GetComponent<PrefabPool>()->_OnSetInstanceStateAllocated().Count(), 2u)
        << "the manager is subscribed once however often it initialised";

    auto* atStart =
        MakeManager<TokenManager>("TokenManager", "AtStart", R"("_initType":"START","_prefabPool":"/Pool")");
    EXPECT_FALSE(atStart->_pIsInitialized());
    // An explicit call does not suit a manager set to START, so it is logged as unexpected; the
    // next frame brings the manager up.
    atStart->Initialize();
    EXPECT_EQ(log.Count("[InstanceManager] Initialize: Unexpected init type: START"), 1);
    Step(1);
    EXPECT_TRUE(atStart->_pIsInitialized());

    auto* sequenced = MakeManager<TokenManager>("TokenManager", "Sequenced",
                                                R"("_initType":"INIT_FACADE","_prefabPool":"/Pool")");
    EXPECT_FALSE(sequenced->_pIsInitialized());
    // The sequencer and a proxy pointing at the manager are loaded only now, which shows that an
    // INIT_FACADE manager stays uninitialised until they drive it.
    Load(R"({"objects":[{"name":"StartUp","components":[{"type":"InitialisationFacade"}]},
        {"name":"Proxy","components":[{"type":"InitialisationProxy","_targetScript":"/Sequenced"}]}]})");
    Step(2);
    EXPECT_TRUE(sequenced->_pIsInitialized());
    EXPECT_EQ(sequenced->_pInitialisationState(), InitialisationState::FINISHED);
}

TEST_F(InstanceManagerTest, SingletonManagerKeepsTheFirstAndADuplicateLeavesTheRegistration)
{
    MakePool(Policy::FAIL, 1);
    KfTest::LogCapture log;
    auto* first = MakeManager<TheTokenManager>("TheTokenManager", "First", R"("_prefabPool":"/Pool")");
    EXPECT_EQ(TheTokenManager::_pInstance(), first);
    MakeManager<TheTokenManager>("TheTokenManager", "Second", R"("_prefabPool":"/Pool")");
    EXPECT_EQ(log.Count("[InstanceManager] A second TheTokenManager on 'Second' is destroyed"), 1)
        << log.Dump();
    Step(1); // the duplicate's object goes at the end of the frame
    EXPECT_EQ(scene().Find("Second"), nullptr);
    EXPECT_EQ(TheTokenManager::_pInstance(), first);
    // Destroying the registered manager clears the static instance without a frame in between.
    // From here on the pointer first must not be followed.
    scene().DestroyImmediate(&first->gameObject());
    EXPECT_EQ(TheTokenManager::_pInstance(), nullptr);
}

} // namespace
} // namespace startup_test

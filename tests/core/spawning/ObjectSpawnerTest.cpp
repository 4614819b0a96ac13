/*
 * Checks object spawning in a real scene with a real pool: the order of notifications, where
 * objects land, which set-ups are refused, and what happens when a notification changes the
 * spawner's list. Test components append short strings such as "owner+0" to one shared trace,
 * which the tests compare with a whole expected sequence. The numbers in it come from a shared map
 * filled in order of first appearance. Each test makes its pool first, then loads a spawner from
 * JSON that names the pool by path. The fixture empties trace and map, since both outlive a single
 * test.
 */
#include "core/spawning/ObjectSpawner.h"
#include "core/pools/PrefabPool.h"
#include "core/spawning/SimpleSpawnPoint.h"
#include "core/spawning/SpawnObjectUtils.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <map>
#include <string>
#include <vector>

namespace
{
using KorvaEngine::ObjectSpawner;
using KorvaEngine::PrefabPool;
using Policy = PrefabPool::EInstantiateFailedPolicy;

// A function-local static, so the components and the tests reach the same list without passing it
// around. It keeps its content until someone clears it.
std::vector<std::string>& Trace()
{
    static std::vector<std::string> trace;
    return trace;
}
std::map<std::uint32_t, int>& Keys()
{
    static std::map<std::uint32_t, int> keys;
    return keys;
}
// Gives an object a small stable number for the trace. The map size is read before the insertion,
// so the first object seen becomes 0 and the next 1. emplace leaves an existing entry alone, so
// later calls return the same number.
std::string Key(const Orvel::GameObject* g)
{
    auto [it, isNew] = Keys().emplace(g->Id().index, static_cast<int>(Keys().size()));
    return std::to_string(it->second);
}

// On every pooled object: records its own spawn notifications.
class SpawnedThing : public Orvel::Behaviour, public ObjectSpawner::ISpawnObject
{
    ORVEL_REFLECT(SpawnedThing)
public:
    Orvel::GameObject* _pScenite() const override { return &gameObject(); }
    ObjectSpawner* _pSpawner() const override { return _spawner; }
    // Written from outside when the object is spawned or despawned. The tests read it back and
    // expect the spawner while the object is out and null once it has been despawned.
    void _pSpawner(ObjectSpawner* spawner) override { _spawner = spawner; }
    void OnSpawned() override { Trace().push_back("obj+" + Key(&gameObject())); }
    void OnDespawn() override { Trace().push_back("obj-" + Key(&gameObject())); }

private:
    ObjectSpawner* _spawner = nullptr;
};
ORVEL_REGISTER_PLAIN_TYPE(SpawnedThing, Orvel::Behaviour);

// Records the owner's side of each notification. Together with the object's own entries this shows
// which of the two was told first.
class SpawnOwner : public Orvel::Behaviour, public ObjectSpawner::IOwner
{
    ORVEL_REFLECT(SpawnOwner)
public:
    // Optional hook that lets a test act in the middle of a despawn. When it is empty, only the
    // trace entry is made.
    std::function<void(Orvel::GameObject*)> onDespawn;
    void OnSpawned(Orvel::GameObject* obj) override { Trace().push_back("owner+" + Key(obj)); }
    void OnDespawn(Orvel::GameObject* obj) override
    {
        // Recorded before the hook runs, so whatever the hook despawns or spawns appears after
        // this entry in the trace.
        Trace().push_back("owner-" + Key(obj));
        if (onDespawn)
            onDespawn(obj);
    }
};
ORVEL_REGISTER_PLAIN_TYPE(SpawnOwner, Orvel::Behaviour);

// A source of positions that runs out: with the default of 1, the first choice succeeds and later
// ones fail.
class NoPoints : public Orvel::Behaviour, public ObjectSpawner::ISpawnPoints
{
    ORVEL_REFLECT(NoPoints)
public:
    int choices = 1;
    bool ChooseSpawnPoint(glm::vec3& position) override
    {
        // The position is written on a failed choice too, so only the return value tells the
        // caller whether to use it.
        position = glm::vec3(5, 0, 0);
        return choices-- > 0;
    }
};
ORVEL_REGISTER_PLAIN_TYPE(NoPoints, Orvel::Behaviour);

using Trace_ = std::vector<std::string>;

class ObjectSpawnerTest : public KfTest::EngineFixture
{
protected:
    ObjectSpawnerTest()
    {
        // Without this, numbering would continue from the previous test and expectations such as
        // "owner+0" would not hold.
        Trace().clear();
        Keys().clear();
        // The template is inactive, so an object found active after spawning must have been
        // switched on along the way.
        _thing = Orvel::TemplateAsset::FromJson(
            nlohmann::json::parse(
                R"({"name":"Thing","active":false,"components":[{"type":"SpawnedThing"}]})"),
            "thing");
    }

    // Creates the object that "/Pool" in the spawner's JSON refers to, so call it before
    // MakeSpawner. Configure has to come before Initialize, which works from those settings.
    PrefabPool* MakePool(Policy policy, int count)
    {
        PrefabPool* pool = scene().CreateObject("Pool")->AddComponent<PrefabPool>();
        PrefabPool::Settings settings;
        settings._prefabs = {{_thing, count}};
        settings._onInstantiateFailed = policy;
        pool->Configure(settings);
        pool->Initialize();
        return pool;
    }

    /// A spawner object "Spawner" with the given fields (JSON members), loaded into the scene.
    ObjectSpawner* MakeSpawner(const std::string& fields)
    {
        // The comma is added only when there are fields, because JSON allows no trailing comma.
        // Empty fields give a component with nothing but its type.
        const std::string json = R"({"objects":[{"name":"Owner","components":[{"type":"SpawnOwner"}]},
            {"name":"Points","components":[{"type":"SimpleSpawnPoint","_pos":[1,2,3]}]},
            {"name":"Container"},
            {"name":"Spawner","components":[{"type":"ObjectSpawner")" +
                                 (fields.empty() ? "" : "," + fields) + "}]}]}";
        // Additive loading keeps what is already in the scene, above all the pool.
        EXPECT_TRUE(scene().LoadJson(nlohmann::json::parse(json), "spawner.json", Orvel::LoadMode::Additive));
        return scene().Find("Spawner")->GetComponent<ObjectSpawner>();
    }

    // The full set of references. Tests for missing or wrong ones pass their own shorter strings
    // instead.
    static constexpr const char* WIRED =
        R"("_owner":"/Owner","_objectInstantiator":"/Pool","_objectContainer":"/Container","_defaultSpawnPoints":"/Points")";

    Orvel::TemplateRef _thing;
};

TEST_F(ObjectSpawnerTest, SpawnDespawnAndRespawnNotifyInOrder)
{
    MakePool(Policy::USE_OLDEST, 2);
    ObjectSpawner* spawner = MakeSpawner(WIRED);
    std::vector<std::string> callbacks;
    // No spawn points are passed, so the default ones from the wiring supply (1,2,3). The callback
    // comes last for each object, and one object is finished before the next begins.
    spawner->SpawnObjects(2, nullptr, [&](Orvel::GameObject* g) { Trace().push_back("cb" + Key(g)); });
    EXPECT_EQ(Trace(), (Trace_{"owner+0", "obj+0", "cb0", "owner+1", "obj+1", "cb1"}));
    Orvel::GameObject* first = spawner->_pObjects().front()._scenite.Get();
    EXPECT_TRUE(first->ActiveInHierarchy());
    EXPECT_EQ(first->transform().Parent(), &scene().Find("Container")->transform());
    EXPECT_EQ(first->transform().Position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(first->GetComponent<SpawnedThing>()->_pSpawner(), spawner);

    // The pool is used up: it hands back its oldest object, which is respawned and still listed once.
    Trace().clear();
    EXPECT_EQ(spawner->SpawnObject(glm::vec3(0, 0, 9)), first);
    // Despawning tells the object before its owner, the reverse of spawning. The recycled object
    // goes through a full despawn first and keeps its number 0.
    EXPECT_EQ(Trace(), (Trace_{"obj-0", "owner-0", "owner+0", "obj+0"}));
    EXPECT_EQ(spawner->_pObjects().size(), 2u);

    Trace().clear();
    EXPECT_TRUE(spawner->DespawnObject(first));
    EXPECT_EQ(Trace(), (Trace_{"obj-0", "owner-0"}));
    EXPECT_EQ(first->GetComponent<SpawnedThing>()->_pSpawner(), nullptr);
    EXPECT_FALSE(first->ActiveSelf()); // back in the pool
    EXPECT_EQ(spawner->_pObjects().size(), 1u);
}

TEST_F(ObjectSpawnerTest, UnknownObjectsAndBrokenSetUpsAreReported)
{
    KfTest::LogCapture log;
    MakePool(Policy::FAIL, 1);
    ObjectSpawner* spawner = MakeSpawner(WIRED);
    Orvel::GameObject* stranger = scene().CreateObject("Stranger");
    EXPECT_FALSE(spawner->DespawnObject(stranger));
    EXPECT_FALSE(spawner->DespawnObject(nullptr));
    // The unknown object and the null pointer are each reported, hence 2.
    EXPECT_EQ(log.Count("[ObjectSpawner] Cannot despawn object"), 2);
    // Takes the single object of the pool, so that the next request has to fail.
    EXPECT_NE(spawner->SpawnObject(glm::vec3(0)), nullptr);
    EXPECT_EQ(spawner->SpawnObject(glm::vec3(0)), nullptr); // the pool is empty and may not grow
    EXPECT_EQ(log.Count("[ObjectSpawner] Failed to instantiate object"), 1) << log.Dump();

    struct Case
    {
        const char* fields;
        const char* line;
    };
    // "/Container" exists but carries no component of the wanted kind, which gives the "Bad"
    // messages. Leaving the instantiator out gives the "No" message.
    const Case cases[] = {
        {R"("_owner":"/Container","_objectInstantiator":"/Pool")", "[ObjectSpawner] Bad owner"},
        {R"("_objectInstantiator":"/Container")", "[ObjectSpawner] Bad object instantiator"},
        {"", "[ObjectSpawner] No object instantiator"},
        {R"("_objectInstantiator":"/Pool","_defaultSpawnPoints":"/Container")",
         "[ObjectSpawner] Bad spawn points"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        log.Clear();
        // Find looks up by name, so the old spawner has to go before another one called "Spawner"
        // is loaded. The rest of the earlier load stays.
        scene().DestroyImmediate(scene().Find("Spawner"));
        ObjectSpawner* broken = MakeSpawner(c.fields);
        EXPECT_EQ(log.Count(c.line), 1) << log.Dump();
        // Some broken references still leave a usable spawner, and for those only the message
        // above is checked.
        if (!broken->_pIsValid())
        {
            EXPECT_EQ(broken->SpawnObject(glm::vec3(0)), nullptr);
            broken->DespawnAll();
            // One line in total: the refused spawn reports it, and DespawnAll on the same spawner
            // adds no second one.
            EXPECT_EQ(log.Count("[ObjectSpawner] Cannot spawn objects"), 1) << log.Dump();
        }
    }
}

TEST_F(ObjectSpawnerTest, SpawnPointsChooseEachPositionAndAFailedChoiceStops)
{
    KfTest::LogCapture log;
    MakePool(Policy::GROW_BY_ONE, 1);
    // There is no owner here, and spawning still works without one.
    ObjectSpawner* spawner = MakeSpawner(R"("_objectInstantiator":"/Pool")");
    spawner->transform().SetPosition(glm::vec3(7, 0, 0));
    // The spawner stands at (7,0,0), yet the object lands at (0,1,0): a given position is a world
    // position and no offset from the spawner.
    Orvel::GameObject* own = spawner->SpawnObject(glm::vec3(0, 1, 0));
    EXPECT_EQ(own->transform().Position(), glm::vec3(0, 1, 0));
    spawner->SpawnObjects(1); // no points at all: the spawner's own position
    EXPECT_EQ(spawner->_pObjects().back()._scenite->transform().Position(), glm::vec3(7, 0, 0));

    NoPoints* points = scene().CreateObject("Once")->AddComponent<NoPoints>();
    // Three are asked for. The first choice succeeds, the second fails and ends the batch, so the
    // list grows from 2 to 3. One log line shows that no third choice was tried.
    spawner->SpawnObjects(3, points);
    EXPECT_EQ(spawner->_pObjects().size(), 3u);
    EXPECT_EQ(spawner->_pObjects().back()._scenite->transform().Position(), glm::vec3(5, 0, 0));
    EXPECT_EQ(log.Count("[ObjectSpawner] Failed to choose spawn point"), 1) << log.Dump();
}

TEST_F(ObjectSpawnerTest, DespawnAllSurvivesNotificationsThatDespawnOrSpawn)
{
    MakePool(Policy::GROW_BY_ONE, 3);
    ObjectSpawner* spawner = MakeSpawner(WIRED);
    spawner->SpawnObjects(3);
    Orvel::GameObject* third = spawner->_pObjects()[2]._scenite.Get();
    // Limits the hook to one extra spawn. Otherwise each despawn in the walk would add another
    // object.
    bool once = true;
    scene().Find("Owner")->GetComponent<SpawnOwner>()->onDespawn = [&](Orvel::GameObject* obj)
    {
        if (Key(obj) == "0")
            spawner->DespawnObject(third); // despawns an entry the walk has not reached
        // For object 0 the call above already triggers this hook again for object 2, so the nested
        // run uses up the flag. That is why the spawn of 3 follows "owner-2" in the trace.
        if (std::exchange(once, false))
            spawner->SpawnObject(glm::vec3(0)); // spawns while despawning: the new one stays
    };
    Trace().clear();
    spawner->DespawnAll();
    // Object 2 appears once although the walk would have come to it later, and 1 is still reached
    // after the list changed underneath. The newcomer is number 3, a fresh object, not one of
    // those being despawned.
    EXPECT_EQ(Trace(),
              (Trace_{"obj-0", "owner-0", "obj-2", "owner-2", "owner+3", "obj+3", "obj-1", "owner-1"}));
    ASSERT_EQ(spawner->_pObjects().size(), 1u);
    EXPECT_EQ(Key(spawner->_pObjects().front()._scenite.Get()), "3");
}

TEST_F(ObjectSpawnerTest, SpawnedObjectDespawnsItselfAndDestroyedOnesAreDropped)
{
    MakePool(Policy::GROW_BY_ONE, 2);
    ObjectSpawner* spawner = MakeSpawner(WIRED);
    spawner->SpawnObjects(2);
    // The pointer stays usable after the despawn, because the object goes back to the pool instead
    // of being destroyed.
    auto* thing = spawner->_pObjects().front()._scenite->GetComponent<SpawnedThing>();
    EXPECT_TRUE(KorvaEngine::SpawnObjectUtils::Despawn(thing));
    EXPECT_EQ(spawner->_pObjects().size(), 1u);
    KfTest::LogCapture log;
    EXPECT_FALSE(KorvaEngine::SpawnObjectUtils::Despawn(thing)); // no longer spawned
    EXPECT_EQ(log.Count("[SpawnObjectUtils] Despawn"), 1);

    // Destroys the object behind the spawner's back, without a despawn. After one step the spawner
    // must have dropped the dead entry by itself.
    scene().DestroyImmediate(spawner->_pObjects().front()._scenite.Get());
    Step(1);
    EXPECT_TRUE(spawner->_pObjects().empty());
}

} // namespace

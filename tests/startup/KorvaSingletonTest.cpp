/*
 * Exercises the lazily reached singletons, the data assets and the facade registry against a real
 * scene and files written by the fixture. Small singleton classes with different settings stand
 * for the different policies, and their static counters show how often initialisation ran.
 * Singleton state is static and outlives a test, so the fixture resets each class before a test
 * body starts. The order of steps matters in many tests: files are written before the first
 * access, and a frame is stepped where a duplicate object is expected to disappear.
 */
#include "startup/DataAsset.h"
#include "startup/Facades.h"
#include "startup/KorvaDataAssetReference.h"
#include "startup/KorvaMonoSingleton.h"
#include "startup/KorvaScriptableSingleton.h"
#include "tests/startup/StartupFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace startup_test
{
class TestSingleton : public KorvaMonoSingleton<TestSingleton>
{
    ORVEL_REFLECT(TestSingleton)

public:
    // Static, so the count can be read after an instance is destroyed and covers every instance of
    // the run.
    static inline int _sInitialised = 0;
    static inline bool _sAcceptOthers = false;
    int value = 0;

protected:
    void OnInitialise() override { ++_sInitialised; }
    // The answer decides what happens to a second instance: true lets it stay beside the first,
    // false gets it destroyed.
    bool OnResolveSingletonConflict(TestSingleton*) override { return _sAcceptOthers; }
};

ORVEL_REGISTER_TYPE(TestSingleton, Orvel::Behaviour)
{
    ReflectSingletonFields(type);
    type.Field("value", &TestSingleton::value);
}

// Merely reaching this singleton does not initialise it; Initialise has to be called by hand. The
// flag is cleared in the constructor so that it already holds when the new instance is first
// handled.
class ManualSingleton : public KorvaMonoSingleton<ManualSingleton>
{
public:
    ManualSingleton() { _isAutoInitialise = false; }
};

// Allows a new instance to be made after the old one is destroyed, which TestSingleton, with its
// default setting, refuses.
class ReplaceableSingleton : public KorvaMonoSingleton<ReplaceableSingleton>
{
public:
    ReplaceableSingleton() { _allowBeingDestroyed = true; }
};

class TestSettings : public KorvaScriptableSingleton<TestSettings>
{
    ORVEL_REFLECT(TestSettings)

public:
    static inline int _sInitialised = 0;
    // The initial value 3 is what a test sees when no file supplies this field.
    int lives = 3;
    void Initialise() override { ++_sInitialised; }
};

KORVA_REGISTER_DATA_ASSET(TestSettings, DataAsset)
{
    type.Field("lives", &TestSettings::lives);
}

class OtherData : public DataAsset
{
    ORVEL_REFLECT(OtherData)

public:
    std::string label;
};

KORVA_REGISTER_DATA_ASSET(OtherData, DataAsset)
{
    type.Field("label", &OtherData::label);
}

namespace
{
class SingletonTest : public StartupFixture
{
protected:
    // Runs after the base fixture is built and before each test body. Without these resets, an
    // instance pointer or a destroyed-for-good state from one test would leak into the next, and
    // the counts expected to be 1 would depend on test order.
    SingletonTest()
    {
        TestSingleton::ResetForNewRun();
        ManualSingleton::ResetForNewRun();
        ReplaceableSingleton::ResetForNewRun();
        TestSettings::ResetForNewRun();
        TestSingleton::_sInitialised = 0;
        TestSingleton::_sAcceptOthers = false;
        TestSettings::_sInitialised = 0;
    }
};

/* MONO SINGLETON */

TEST_F(SingletonTest, InstanceInTheSceneIsFoundInitialisedOnceAndKeptAcrossLoads)
{
    Load(R"({"objects":[{"name":"Holder","components":[{"type":"TestSingleton","value":4}]}]})");
    TestSingleton* instance = TestSingleton::_pInstance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(&instance->gameObject(), scene().Find("Holder"));
    EXPECT_EQ(TestSingleton::_pInstance(), instance);
    EXPECT_EQ(TestSingleton::_sInitialised, 1);
    // A single load of an empty scene would remove ordinary objects; the same pointer afterwards
    // shows that the singleton's object was carried over.
    ASSERT_TRUE(scene().LoadJson(nlohmann::json::parse(R"({"objects":[]})"), "next.json"));
    EXPECT_EQ(TestSingleton::_pInstance(), instance);
}

TEST_F(SingletonTest, MissingInstanceIsMadeOnAnObjectNamedAfterTheClass)
{
    // With no instance in the scene and no template file, the first access has to build the object
    // itself, and its name includes the namespace.
    TestSingleton* instance = TestSingleton::_pInstance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->gameObject().Name(), "startup_test::TestSingleton");
    EXPECT_TRUE(TestSingleton::_pIsInitialised());
    EXPECT_EQ(TestSingleton::_sInitialised, 1);
}

TEST_F(SingletonTest, MissingInstanceIsMadeFromTheClassTemplateInTheResourcesFolder)
{
    // The file is named after the class without its namespace. The value 7 differs from the
    // member's default 0, so it can come from nowhere but the template.
    Write("resources/TestSingleton.json",
          R"({"name":"FromTemplate","components":[{"type":"TestSingleton","value":7}]})");
    TestSingleton* instance = TestSingleton::_pInstance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->gameObject().Name(), "FromTemplate");
    EXPECT_EQ(instance->value, 7);
    EXPECT_EQ(TestSingleton::_sInitialised, 1);
}

// Both rounds share one first instance: the refused round must leave it untouched for the
// accepting round.
TEST_F(SingletonTest, SecondInstanceIsDestroyedUnlessTheFirstAcceptsIt)
{
    for (bool accept : {false, true})
    {
        TestSingleton::_sAcceptOthers = accept;
        TestSingleton* first = TestSingleton::_pInstance();
        Orvel::GameObject* second = scene().CreateObject("Second");
        second->AddComponent<TestSingleton>();
        // The conflict is settled by the time one frame has passed, so the check for the second
        // object comes after the step.
        Step(1);
        EXPECT_EQ(scene().Find("Second") != nullptr, accept) << "accepted: " << accept;
        EXPECT_EQ(TestSingleton::_pInstance(), first);
        // In the accepting round the second object is still there and is removed by hand; in the
        // refusing round there is nothing to remove.
        if (scene().Find("Second"))
            scene().DestroyImmediate(scene().Find("Second"));
    }
}

TEST_F(SingletonTest, InstanceThatDoesNotInitialiseItselfIsReportedWhenReachedFirst)
{
    KfTest::LogCapture log;
    ManualSingleton* instance = ManualSingleton::_pInstance();
    ASSERT_NE(instance, nullptr);
    EXPECT_FALSE(ManualSingleton::_pIsInitialised());
    EXPECT_EQ(
        log.Count("startup_test::ManualSingleton was not initialised before it's instance was accessed!"), 1);
    // Once initialised by hand, reaching the instance again must add no further error, so the
    // total stays at the one line from the first access.
    instance->Initialise();
    ManualSingleton::_pInstance();
    EXPECT_TRUE(ManualSingleton::_pIsInitialised());
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 1);
}

TEST_F(SingletonTest, DestroyedInstanceIsGoneForGoodUnlessTheClassAllowsIt)
{
    // Destroying the object marks the class as finished: later accesses return null instead of
    // building a replacement.
    scene().DestroyImmediate(&TestSingleton::_pInstance()->gameObject());
    EXPECT_FALSE(TestSingleton::_pExists());
    EXPECT_EQ(TestSingleton::_pInstance(), nullptr);
    EXPECT_EQ(scene().FindRoot("startup_test::TestSingleton"), nullptr) << "no new instance is made";

    ReplaceableSingleton* first = ReplaceableSingleton::_pInstance();
    scene().DestroyImmediate(&first->gameObject());
    // The same steps on a class that allows destruction give a fresh instance, and it is
    // initialised again without help.
    ReplaceableSingleton* second = ReplaceableSingleton::_pInstance();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(ReplaceableSingleton::_pIsInitialised());
}

// The class is first used and destroyed, then a component of it is added by hand. Such a latecomer
// cannot become the instance, so its whole object is gone one frame later and a single line says
// why.
TEST_F(SingletonTest, ObjectMadeAfterTheClassWasDestroyedForGoodIsDestroyed)
{
    KfTest::LogCapture log;
    scene().DestroyImmediate(&TestSingleton::_pInstance()->gameObject());
    scene().CreateObject("Late")->AddComponent<TestSingleton>();
    Step(1);
    EXPECT_EQ(scene().Find("Late"), nullptr);
    EXPECT_EQ(log.Count("startup_test::TestSingleton was destroyed for good"), 1) << log.Dump();
}

/* SCRIPTABLE SINGLETON AND DATA ASSETS */

TEST_F(SingletonTest, ScriptableInstanceComesFromTheResourcesFolder)
{
    // Files must exist before the first access. The value 5 differs from the default 3, which
    // tells a loaded asset from one made with defaults.
    Write("resources/TestSettings.json", R"({"type":"TestSettings","lives":5})");
    TestSettings* settings = TestSettings::_pInstance();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->lives, 5);
    EXPECT_EQ(TestSettings::_pInstance(), settings);
    EXPECT_EQ(TestSettings::_sInitialised, 1);
}

// Here the assets lie outside the resources folder, so the lookup has to go through the component
// that lists their paths.
TEST_F(SingletonTest, ScriptableInstanceComesFromTheDataAssetReference)
{
    Write("data/label.json", R"({"type":"OtherData","label":"x"})");
    Write("data/settings.json", R"({"type":"TestSettings","lives":9})");
    Load(R"({"objects":[{"name":"Assets","components":[{"type":"KorvaDataAssetReference",
        "_dataAssets":["data/label.json","data/settings.json"]}]}]})");
    TestSettings* settings = TestSettings::_pInstance();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->lives, 9);
    EXPECT_EQ(KorvaDataAssetReference::GetDataAsset<OtherData>()->label, "x");
    // By now both lookups have moved the assets into the cache, so the component's own list is
    // empty while lookups by type keep working.
    EXPECT_TRUE(KorvaDataAssetReference::GetAllDataAssets().empty())
        << "the assigned list is handed over once";
    EXPECT_NE(KorvaDataAssetReference::GetDataAsset<OtherData>(), nullptr) << "the cache still answers";
}

TEST_F(SingletonTest, DataAssetLookedUpBeforeItsHolderLoadsLeavesTheHolderToTheScene)
{
    Write("data/label.json", R"({"type":"OtherData","label":"x"})");
    // This lookup deliberately comes before the scene with the holder is loaded. It must leave no
    // trace: an empty holder made here would count as the first instance, and a remembered null
    // would hide the asset later.
    EXPECT_EQ(KorvaDataAssetReference::GetDataAsset<OtherData>(), nullptr) << "no holder yet";
    EXPECT_EQ(scene().FindRoot("KorvaDataAssetReference"), nullptr) << "looking made no empty holder";

    Load(R"({"objects":[{"name":"Assets","components":[{"type":"KorvaDataAssetReference",
        "_dataAssets":["data/label.json"]}]}]})");
    // One frame gives duplicate handling the chance to remove the holder, so its survival means
    // something.
    Step(1);
    ASSERT_NE(scene().Find("Assets"), nullptr) << "the real holder is not pushed out as a duplicate";
    const auto label = KorvaDataAssetReference::GetDataAsset<OtherData>();
    ASSERT_NE(label, nullptr) << "the early miss was not cached";
    EXPECT_EQ(label->label, "x");
}

// Nothing is written to disk, so the access falls back to a new object with lives at 3. It is
// still initialised once, and the caller gets a usable instance along with the warning.
TEST_F(SingletonTest, MissingScriptableInstanceIsWarnedAboutAndMadeWithDefaults)
{
    KfTest::LogCapture log;
    TestSettings* settings = TestSettings::_pInstance();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->lives, 3);
    EXPECT_EQ(TestSettings::_sInitialised, 1);
    EXPECT_EQ(
        log.Count("KorvaScriptableSingleton instance of type [startup_test::TestSettings] couldn't be found. "
                  "Does it exist? Is it in a Resources folder, or has it been added to the "
                  "KorvaDataAssetReference?"),
        1)
        << log.Dump();
}

struct BadAsset
{
    // Used as the suffix of the generated test name, so it must be unique and hold just letters,
    // digits or underscores.
    const char* name;
    const char* text; // null: no file
    const char* expected;
};

// GoogleTest finds this through the namespace of BadAsset and prints the row's name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const BadAsset& c, std::ostream* os)
{
    *os << c.name;
}

// The parameter interface is mixed in because StartupFixture already supplies the test base class.
class BadDataAssetTest : public StartupFixture, public ::testing::WithParamInterface<BadAsset>
{
};

TEST_P(BadDataAssetTest, LoadFailsWithOneErrorLine)
{
    KfTest::LogCapture log;
    if (GetParam().text)
        Write("data/bad.json", GetParam().text);
    // The wanted type is passed along with the path, so a file that is valid for another
    // data-asset type must fail too.
    EXPECT_EQ(DataAsset::Load("data/bad.json", &typeid(TestSettings)), nullptr);
    ASSERT_EQ(log.Count(Orvel::LogType::Error), 1) << log.Dump();
    EXPECT_TRUE(log.Contains(GetParam().expected)) << log.Dump();
}

// The rows fail at successive points: finding the file, parsing it, finding its type, matching its
// fields, reading a value, and matching the wanted type. The WrongType file is valid in itself and
// fails just because TestSettings was asked for.
INSTANTIATE_TEST_SUITE_P(
    Files, BadDataAssetTest,
    ::testing::Values(
        BadAsset{"Missing", nullptr, "data/bad.json: data asset not found"},
        BadAsset{"NotJson", "{", "a data asset is a JSON object with a \"type\" text"},
        BadAsset{"UnknownType", R"({"type":"Nope"})", "'Nope' is not a registered data-asset type"},
        BadAsset{"UnknownField", R"({"type":"TestSettings","livez":1})",
                 "'TestSettings' has no field 'livez'"},
        BadAsset{"BadValue", R"({"type":"TestSettings","lives":"many"})",
                 "field 'lives': expected a whole number"},
        BadAsset{"WrongType", R"({"type":"OtherData"})", "holds a 'OtherData', not a 'TestSettings'"}),
    [](const auto& info) { return std::string(info.param.name); });

/* FACADE REGISTRY */

struct SomeFacade
{
};

// Three registrations give one warning: the first fills an empty slot, the second replaces &first,
// and the null one clears the slot silently. Clearing also keeps the registry from pointing at
// these local objects after the test returns.
TEST(FacadesTest, RegisterWarnsWhenItReplacesAnInstance)
{
    KfTest::LogCapture log;
    SomeFacade first;
    SomeFacade second;
    Facades<SomeFacade>::Register(&first);
    EXPECT_EQ(Facades<SomeFacade>::Instance(), &first);
    Facades<SomeFacade>::Register(&second);
    EXPECT_EQ(Facades<SomeFacade>::Instance(), &second);
    Facades<SomeFacade>::Register(nullptr);
    EXPECT_EQ(Facades<SomeFacade>::Instance(), nullptr);
    ASSERT_EQ(log.Count(Orvel::LogType::Warning), 1) << log.Dump();
    // The name contains the anonymous namespace because SomeFacade is declared inside it; moving
    // the struct would change this text.
    EXPECT_EQ(
        log.Lines()[0].text,
        "Overwritten pre-existing singleton reference for startup_test::(anonymous namespace)::SomeFacade");
}
} // namespace
} // namespace startup_test

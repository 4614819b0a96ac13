/*
 * Reads, queries and writes members by name through the reflection registry, with values carried
 * as nlohmann json. MemberDerived registers "shared" again under its base's name and registers
 * "label" both as a property and as a field, so the value that comes back shows which registration
 * the lookup chose. The fixture builds a new MemberDerived on an object named Holder for each
 * test. Refusals are checked by return value and by captured log text. The list helpers at the end
 * work on bare json and need no scene.
 */
#include "core/extensions/ExtensionsMembers.h"

#include "engine/reflect/TypeRegistry.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <vector>

namespace
{
namespace Ext = KorvaEngine::Extensions;
using nlohmann::json;

class MemberBase : public Orvel::Behaviour
{
    ORVEL_REFLECT(MemberBase)
public:
    int shared = 1;
    float speed = 2.5f;
};
ORVEL_REGISTER_TYPE(MemberBase, Orvel::Behaviour)
{
    type.Field("shared", &MemberBase::shared).Field("speed", &MemberBase::speed);
}

class MemberDerived : public MemberBase
{
    ORVEL_REFLECT(MemberDerived)
public:
    // Registered as "shared", a name the base registers too, so one name leads to two different
    // ints (1 and 10).
    int sharedLower = 10;
    std::vector<int> list{1, 2};
    glm::vec3 offset{0.0f};
    std::string label = "x";
    int _secret = 42; // a member of the class that is not registered
    // Backs the property "label" and, doubled, "readOnly": 5 here reads as 10 there.
    int _backing = 5;
};
ORVEL_REGISTER_TYPE(MemberDerived, MemberBase)
{
    // The property "label" is registered before the field "label", so a field that wins the lookup
    // does not win by being registered first. The null setter of "readOnly" is what makes writes
    // to it fail.
    type.Field("shared", &MemberDerived::sharedLower)
        .Field("list", &MemberDerived::list)
        .Field("offset", &MemberDerived::offset)
        .Property<int>(
            "label", [](const MemberDerived& d) { return d._backing; },
            [](MemberDerived& d, int v) { d._backing = v; })
        .Field("label", &MemberDerived::label)
        .Property<int>(
            "readOnly", [](const MemberDerived& d) { return d._backing * 2; }, nullptr);
}

class ExtensionsMembersTest : public KfTest::EngineFixture
{
protected:
    // The default nullptr of the member is applied before this body runs, so it does not overwrite
    // the component stored here.
    ExtensionsMembersTest() { derived = scene().CreateObject("Holder")->AddComponent<MemberDerived>(); }
    MemberDerived* derived = nullptr;
};

TEST_F(ExtensionsMembersTest, AncestorMembersWinAndFieldsComeBeforeProperties)
{
    EXPECT_EQ(*Ext::GetFieldOrProperty(derived, "shared"), 1);    // the base's "shared", not the lower one
    EXPECT_EQ(*Ext::GetFieldOrProperty(derived, "label"), "x");   // the field, not the property
    EXPECT_EQ(*Ext::GetFieldOrProperty(derived, "readOnly"), 10); // properties are reached too
    EXPECT_FLOAT_EQ(Ext::GetFieldOrProperty(derived, "speed")->get<float>(), 2.5f);
    // Types are compared by registry name: a std::vector<int> is called "list<int>", and the
    // element type is taken from that string alone.
    EXPECT_EQ(Ext::GetFieldOrPropertyType(derived, "list"), "list<int>");
    EXPECT_EQ(Ext::GetArrayOrListElementType("list<int>"), "int");
    EXPECT_EQ(Ext::GetArrayOrListElementType("int"), std::nullopt);
}

TEST_F(ExtensionsMembersTest, OnlyRegisteredMembersAreReachable)
{
    KfTest::LogCapture log;
    EXPECT_EQ(Ext::GetFieldOrProperty(derived, "_secret"), std::nullopt);
    EXPECT_EQ(log.Count("Property \"_secret\" not found on Holder (MemberDerived)!"), 1) << log.Dump();
    EXPECT_FALSE(Ext::SetFieldOrProperty(derived, "_secret", 7));
    EXPECT_EQ(derived->_secret, 42);
    // One error from the failed read and one from the failed write. The count is taken before
    // HasFieldOrProperty is called.
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 2);
    EXPECT_FALSE(Ext::HasFieldOrProperty(derived, "_secret"));

    const Orvel::TypeInfo& type = *Orvel::TypeRegistry::Instance().Find("MemberDerived");
    // Asking a TypeInfo involves no object, so the message names only the type.
    EXPECT_EQ(Ext::GetFieldOrPropertyType(type, "_secret"), std::nullopt);
    EXPECT_EQ(log.Count("Property \"_secret\" not found on type MemberDerived!"), 1) << log.Dump();

    log.Clear();
    // The last argument turns logging off; the result for a missing member or an empty target
    // stays nullopt.
    EXPECT_EQ(Ext::GetFieldOrProperty(derived, "_secret", false), std::nullopt);
    EXPECT_EQ(Ext::GetFieldOrProperty(Ext::MemberTarget(), "shared", false), std::nullopt);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(ExtensionsMembersTest, HasChecksPredicatesAndExactTypes)
{
    const Orvel::TypeInfo& type = *Orvel::TypeRegistry::Instance().Find("MemberDerived");
    const auto isProperty = [](const Orvel::FieldInfo& m) { return m.isProperty; };
    EXPECT_TRUE(Ext::HasFieldOrProperty(derived, "readOnly"));
    // "shared" exists only as a field. It fails the field predicate, and there is no property of
    // that name left to ask.
    EXPECT_FALSE(Ext::HasFieldOrProperty(derived, "shared", isProperty, isProperty));
    // The field "label" fails the field test, so the property "label" is asked.
    EXPECT_TRUE(Ext::HasFieldOrProperty(type, "label", isProperty, isProperty));
    EXPECT_TRUE(Ext::HasFieldOrProperty(type, "offset", std::string_view("vec3")));
    EXPECT_FALSE(Ext::HasFieldOrProperty(type, "offset", std::string_view("vec2")));
}

TEST_F(ExtensionsMembersTest, SetStoresValuesAndRefusesWhatDoesNotFit)
{
    KfTest::LogCapture log;
    // The json array replaces the whole list, so its size may change: two elements become three.
    EXPECT_TRUE(Ext::SetFieldOrProperty(derived, "list", json::array({4, 5, 6})));
    EXPECT_EQ(derived->list, (std::vector<int>{4, 5, 6}));
    EXPECT_TRUE(Ext::SetFieldOrProperty(derived, "offset", json::array({1, 2, 3})));
    EXPECT_EQ(derived->offset, glm::vec3(1, 2, 3));
    // A write resolves the name in the same order as a read. The base's member changes and
    // sharedLower keeps its 10.
    EXPECT_TRUE(Ext::SetFieldOrProperty(derived, "shared", 9));
    EXPECT_EQ(derived->shared, 9);
    EXPECT_EQ(derived->sharedLower, 10);

    struct Case
    {
        const char* name;
        json value;
        const char* message;
    };
    const Case refused[] = {
        {"shared", json::array({1}), "Member is not array/list!"},
        {"shared", "text", "expected a whole number"},
        {"readOnly", 3, "read-only"},
    };
    for (const Case& c : refused)
    {
        // Clearing for each case makes the count of 1 belong to that case alone.
        log.Clear();
        EXPECT_FALSE(Ext::SetFieldOrProperty(derived, c.name, c.value)) << c.name;
        EXPECT_EQ(log.Count(c.message), 1) << log.Dump();
    }
    EXPECT_EQ(derived->shared, 9);
    EXPECT_EQ(derived->_backing, 5);
}

TEST(ExtensionsMemberValuesTest, ListValueHelpers)
{
    json list = json::array({1, 2});
    const json scalar = 3;
    EXPECT_TRUE(Ext::IsArrayOrList(list));
    EXPECT_FALSE(Ext::IsArrayOrList(scalar));
    EXPECT_EQ(Ext::GetArrayOrListSize(list), 2);
    EXPECT_EQ(Ext::GetArrayOrListSize(scalar), 0);
    EXPECT_EQ(*Ext::GetArrayOrListElement(list, 1), 2);
    // Index 2 equals the size, one past the last element, and gives a null pointer instead of
    // throwing.
    EXPECT_EQ(Ext::GetArrayOrListElement(list, 2), nullptr);
    EXPECT_EQ(Ext::GetArrayOrListElement(scalar, 0), nullptr);
    EXPECT_TRUE(Ext::SetArrayOrListElement(list, 0, 7));
    // A negative index is refused too, and the list keeps the 7 written just before.
    EXPECT_FALSE(Ext::SetArrayOrListElement(list, -1, 7));
    EXPECT_EQ(list, json::array({7, 2}));
}
} // namespace

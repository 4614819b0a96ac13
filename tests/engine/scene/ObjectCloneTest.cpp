// Copies of live objects: current field values, references remapped inside the copy, hooks once every
// field is set, and a copy that fails leaves nothing behind.

#include "engine/scene/ObjectClone.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <string>
#include <vector>

namespace
{
// Has one registered field for each kind of value the copy must handle: number, text, vector,
// list, object reference and component reference.
class CloneProbe : public Orvel::Behaviour
{
    ORVEL_REFLECT(CloneProbe)
public:
    int count = 0;
    std::string label;
    glm::vec3 offset{0.0f};
    std::vector<int> list;
    Orvel::Ref<Orvel::GameObject> target;
    Orvel::Ref<CloneProbe> peer;
    // What the field held when the created hook ran.
    int countWhenCreated = -1;
    // Keeps count as it stood when the hook ran, and -1 means the hook has not run. In the source
    // this becomes 0, because the component is created before the fixture edits count.
    void OnCreated() override { countWhenCreated = count; }
};
ORVEL_REGISTER_TYPE(CloneProbe, Orvel::Behaviour)
{
    // countWhenCreated is left out on purpose of the checks: not being registered, it is not
    // carried over, and a copy starts from its own -1.
    type.Field("count", &CloneProbe::count)
        .Field("label", &CloneProbe::label)
        .Field("offset", &CloneProbe::offset)
        .Field("list", &CloneProbe::list)
        .Field("target", &CloneProbe::target)
        .Field("peer", &CloneProbe::peer);
}

// A live hierarchy "Source" > "Child" (inactive) > "Grandchild", and an outside object "Outside".
class ObjectCloneTest : public KfTest::EngineFixture
{
protected:
    ObjectCloneTest()
    {
        outside = scene().CreateObject("Outside");
        source = scene().CreateObject("Source");
        source->SetTag("Ball");
        source->SetLayer(8);
        source->transform().SetLocalPosition({1, 2, 3});
        source->transform().SetLocalScale({2, 2, 2});
        child = scene().CreateObject("Child", &source->transform());
        grandchild = scene().CreateObject("Grandchild", &child->transform());
        root = source->AddComponent<CloneProbe>();
        inner = grandchild->AddComponent<CloneProbe>();
        // Comes after the inner probe was added on an active object, so the original has had its
        // created hook, while its copy, inactive from the start, must not.
        child->SetActive(false);
        // Edited after creation: a copy of the template would not have these.
        root->count = 7;
        root->label = "edited";
        root->offset = {0.5f, -1, 4};
        root->list = {3, 1, 2};
        // The references cover both cases: root points at an object and a component inside the
        // tree, while inner points at an object outside it.
        root->target = grandchild;
        root->peer = inner;
        inner->count = 3;
        inner->target = outside;
    }

    Orvel::GameObject* outside = nullptr;
    Orvel::GameObject* source = nullptr;
    Orvel::GameObject* child = nullptr;
    Orvel::GameObject* grandchild = nullptr;
    CloneProbe* root = nullptr;
    CloneProbe* inner = nullptr;
};

TEST_F(ObjectCloneTest, CopiesTheObjectTreeWithCurrentFieldValues)
{
    Orvel::GameObject* parent = scene().CreateObject("Parent");
    // The copy goes under a new parent and keeps the source's local position and scale.
    Orvel::GameObject* copy = Orvel::CloneObject(scene(), *source, &parent->transform());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, source);
    EXPECT_EQ(copy->Name(), "Source");
    EXPECT_EQ(copy->Tag(), "Ball");
    EXPECT_EQ(copy->Layer(), 8);
    EXPECT_EQ(copy->transform().Parent(), &parent->transform());
    EXPECT_EQ(copy->transform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(copy->transform().LocalScale(), glm::vec3(2, 2, 2));

    auto* probe = copy->GetComponent<CloneProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->count, 7);
    EXPECT_EQ(probe->label, "edited");
    EXPECT_EQ(probe->offset, glm::vec3(0.5f, -1, 4));
    EXPECT_EQ(probe->list, (std::vector<int>{3, 1, 2}));
    // Had the hook run before the fields were set, this would hold the default 0.
    EXPECT_EQ(probe->countWhenCreated, 7) << "hooks run once every field is set";

    // Asserted before the index below, which would read past the end of an empty list.
    ASSERT_EQ(copy->transform().Children().size(), 1u);
    Orvel::GameObject& copiedChild = copy->transform().Children()[0]->gameObject();
    // The copied child keeps its own inactive flag, and through it the grandchild is inactive too.
    EXPECT_FALSE(copiedChild.ActiveSelf());
    ASSERT_EQ(copiedChild.transform().Children().size(), 1u);
    Orvel::GameObject& copiedGrandchild = copiedChild.transform().Children()[0]->gameObject();
    auto* copiedInner = copiedGrandchild.GetComponent<CloneProbe>();
    ASSERT_NE(copiedInner, nullptr);
    EXPECT_EQ(copiedInner->count, 3);
    // The original's value is 0, so -1 shows both that the hook has not run and that the value was
    // not copied.
    EXPECT_EQ(copiedInner->countWhenCreated, -1) << "an object inactive in the hierarchy is not created yet";

    // References inside the copied tree point into the copy; those outside it are kept.
    EXPECT_EQ(probe->target.Get(), &copiedGrandchild);
    EXPECT_EQ(probe->peer.Get(), copiedInner);
    // Outside has no counterpart in the copy, so the reference keeps its old target.
    EXPECT_EQ(copiedInner->target.Get(), outside);
    // The original is untouched.
    EXPECT_EQ(root->target.Get(), grandchild);
    // Remapping must write to the copy's fields; a mistake there could redirect the original's
    // references.
    EXPECT_EQ(root->peer.Get(), inner);
}

TEST_F(ObjectCloneTest, PlacesTheCopyWhereAsked)
{
    const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    Orvel::GameObject* copy = Orvel::CloneObject(scene(), *source, glm::vec3(-5, 0, 9), turn);
    ASSERT_NE(copy, nullptr);
    // No parent was given, so the local values checked below are also the world ones.
    EXPECT_EQ(copy->transform().Parent(), nullptr);
    EXPECT_EQ(copy->transform().LocalPosition(), glm::vec3(-5, 0, 9));
    // For unit quaternions the dot product is 1 when they are equal, which allows for rounding
    // better than comparing them exactly.
    EXPECT_NEAR(glm::dot(copy->transform().LocalRotation(), turn), 1.0f, 1e-6f);
    EXPECT_EQ(source->transform().LocalPosition(), glm::vec3(1, 2, 3));
}

TEST_F(ObjectCloneTest, AnObjectBeingDestroyedIsNotCopied)
{
    const std::size_t before = scene().ObjectCount();
    // Only marks the source; it stays in the scene and in the object count until the end of the
    // frame.
    scene().Destroy(source);
    KfTest::LogCapture log;
    EXPECT_EQ(Orvel::CloneObject(scene(), *source), nullptr);
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 1) << log.Dump();
    // No step has run since, so the marked source still counts, and a half-made copy would show as
    // a higher number.
    EXPECT_EQ(scene().ObjectCount(), before);
}
} // namespace

// Scene object references: lookup by name, a refused duplicate that leaves the live entry alone when it
// goes, and component lookup by type.

#include "tests/startup/StartupFixture.h"
#include "tests/support/LogCapture.h"

#include "engine/scene/Scene.h"
#include "engine/ui/UIRect.h"
#include "startup/SceneObjectReference.h"

namespace startup_test
{
namespace
{
class SceneObjectReferenceTest : public StartupFixture
{
};

TEST_F(SceneObjectReferenceTest, ADuplicateIsRefusedAndDestroyingItKeepsTheLiveEntry)
{
    // Capturing starts before the load because the refusal is logged while the scene loads.
    KfTest::LogCapture log;
    Load(R"({"objects": [
             {"name": "First", "components": [{"type": "SceneObjectReference", "_nameOverride": "Target"}]},
             {"name": "Second", "components": [{"type": "SceneObjectReference", "_nameOverride": "Target"}]}]})");
    // First takes the name silently and Second is refused, so two claims on Target leave exactly
    // one message.
    EXPECT_EQ(log.Count("[SceneObjectReference] Already registered reference named 'Target'"), 1)
        << log.Dump();
    EXPECT_EQ(SceneObjectReference::FindScenite("Target"), scene().FindRoot("First"));

    // Second holds the same name but never owned the entry, so its removal must not erase by name
    // alone.
    scene().DestroyImmediate(scene().FindRoot("Second"));
    EXPECT_EQ(SceneObjectReference::FindScenite("Target"), scene().FindRoot("First"));

    // First owns the entry, so the name goes with it and the lookup gives null rather than a dead
    // object.
    scene().DestroyImmediate(scene().FindRoot("First"));
    EXPECT_EQ(SceneObjectReference::FindScenite("Target"), nullptr);
    // The name is free again.
    Load(R"({"objects": [{"name": "Third", "components": [{"type": "SceneObjectReference",
                                                           "_nameOverride": "Target"}]}]})");
    EXPECT_EQ(SceneObjectReference::FindScenite("Target"), scene().FindRoot("Third"));
    scene().DestroyImmediate(scene().FindRoot("Third"));
    // The capture spans the whole test, including the refusal above, so that message has to be
    // logged at a level other than Warning.
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 0) << log.Dump();
}

TEST_F(SceneObjectReferenceTest, LookupsByNameAndType)
{
    Load(R"({"objects": [
             {"name": "Panel", "components": [{"type": "UIRect"}, {"type": "SceneObjectReference"}]},
             {"name": "Chosen", "components": [{"type": "UIRect"},
               {"type": "SceneObjectReference", "_nameOverride": "Picked", "_component": "Chosen"}]}]})");
    // Panel sets no _nameOverride and is therefore found under its object's own name.
    EXPECT_EQ(SceneObjectReference::FindScenite("Panel"), scene().FindRoot("Panel"));
    EXPECT_EQ(SceneObjectReference::FindScenite(""), nullptr);
    EXPECT_EQ(SceneObjectReference::FindScenite("Unknown"), nullptr);
    EXPECT_EQ(SceneObjectReference::FindComponent<Orvel::UIRect>("Panel"),
              scene().FindRoot("Panel")->GetComponent<Orvel::UIRect>());
    EXPECT_EQ(SceneObjectReference::FindComponent<SceneObjectReference>("Unknown"), nullptr);

    const SceneObjectReference* panel = SceneObjectReference::Find("Panel");
    ASSERT_NE(panel, nullptr);
    // With no _component set, the reference stands for the object itself. Its UIRect does not
    // count as a type match, although FindComponent above still reaches it through the object.
    EXPECT_TRUE(SceneObjectReference::DoesReferenceExactlyMatchType(*panel, typeid(Orvel::GameObject)));
    EXPECT_FALSE(SceneObjectReference::DoesReferenceMatchType(*panel, typeid(Orvel::UIRect)));

    const SceneObjectReference* picked = SceneObjectReference::Find("Picked");
    ASSERT_NE(picked, nullptr);
    // Chosen selects its UIRect through _component, so the exact check wants that type while the
    // looser one also accepts the base Component.
    EXPECT_TRUE(SceneObjectReference::DoesReferenceExactlyMatchType(*picked, typeid(Orvel::UIRect)));
    EXPECT_TRUE(SceneObjectReference::DoesReferenceMatchType(*picked, typeid(Orvel::Component)));
    // Asking for the base type must still give the selected UIRect, not another component of the
    // object.
    EXPECT_EQ(SceneObjectReference::FindComponent<Orvel::Component>("Picked"),
              scene().FindRoot("Chosen")->GetComponent<Orvel::UIRect>());

    // The panel pointer must not be used after this, as its component is destroyed with the
    // object.
    scene().DestroyImmediate(scene().FindRoot("Panel"));
    EXPECT_EQ(SceneObjectReference::FindComponent<Orvel::UIRect>("Panel"), nullptr);
    scene().DestroyImmediate(scene().FindRoot("Chosen"));
}
} // namespace
} // namespace startup_test

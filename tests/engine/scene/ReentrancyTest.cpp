// Component code may destroy, deactivate or stop anything from any place the engine calls it, itself
// included: every call site x every action, each run under the sanitizers in the asan preset. Each row
// checks that every lifetime hook ran at most once, that the acting component acted once, and that
// handles to what went away read as none.

#include "engine/core/Event.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIPointerHandler.h"
#include "tests/engine/ui/UIFixture.h"
#include "tests/support/LogCapture.h"

#include <map>
#include <string>

namespace
{
// AllRows counts from 0 up to EventHandler and SiteName indexes a table by these values. A new
// site therefore goes before EventHandler and takes the same position in that table.
enum class Site
{
    Created,
    Enabled,
    Disabled,
    Destroyed,
    PhysicsStep,
    FrameStep,
    Routine,
    DelayedCall,
    Contact,
    Trigger,
    PointerEnter,
    PointerExit,
    PointerClick,
    EventHandler,
};

// The same rule holds here: LoadSceneSingle stays last because AllRows stops at it, and the order
// matches the table in ActionName.
enum class Action
{
    DestroySelfNow,
    DestroySelfDeferred,
    DestroyObjectNow,
    DestroyObjectDeferred,
    DestroyParentNow,
    DestroyParentDeferred,
    DestroyOtherNow,
    DestroyOtherDeferred,
    DeactivateObject,
    StopRoutines,
    LoadSceneSingle,
};

// The enum value is the index, so Site::Contact, which is 8, gives the ninth name. A table in
// another order would label rows wrongly, and one too short would be read past its end.
const char* SiteName(Site s)
{
    static const char* names[] = {"Created",      "Enabled",     "Disabled",     "Destroyed",   "PhysicsStep",
                                  "FrameStep",    "Routine",     "DelayedCall",  "Contact",     "Trigger",
                                  "PointerEnter", "PointerExit", "PointerClick", "EventHandler"};
    return names[static_cast<int>(s)];
}

const char* ActionName(Action a)
{
    static const char* names[] = {"DestroySelfNow",        "DestroySelfDeferred",  "DestroyObjectNow",
                                  "DestroyObjectDeferred", "DestroyParentNow",     "DestroyParentDeferred",
                                  "DestroyOtherNow",       "DestroyOtherDeferred", "DeactivateObject",
                                  "StopRoutines",          "LoadSceneSingle"};
    return names[static_cast<int>(a)];
}

/// Hook counts per component label.
struct Counts
{
    int created = 0;
    int enabled = 0;
    int disabled = 0;
    int destroyed = 0;
    // Raised by Actor::At just before the action. The test wants exactly 1, so a site that was
    // never reached fails its row too.
    int acted = 0;
    // Goes up every second frame while Actor::Counting runs. The StopRoutines rows compare two
    // readings of it.
    int routineFrames = 0;
};
// Lives outside the components so that the counts can still be read after their owners are
// destroyed. The keys are "actor", "sibling", "parent" and "other", and a key first used through
// operator[] starts with zeros.
std::map<std::string, Counts> g_counts;
// Shared by all rows. Actors subscribe in OnEnabled and Drive raises it in the EventHandler rows.
Orvel::Event<> g_signal;

/// Counts its lifetime hooks (a bystander on each object of the row).
class Watcher : public Orvel::Behaviour
{
public:
    explicit Watcher(std::string label) : _label(std::move(label)) {}
    void OnCreated() override { ++g_counts[_label].created; }
    void OnEnabled() override { ++g_counts[_label].enabled; }
    void OnDisabled() override { ++g_counts[_label].disabled; }
    void OnDestroyed() override { ++g_counts[_label].destroyed; }

private:
    std::string _label;
};

/// Does its action once, from its site.
class Actor : public Orvel::Behaviour, public Orvel::UIPointerHandler
{
    ORVEL_REFLECT(Actor)
public:
    Actor() = default;
    // The target is kept as a Ref, not as the raw pointer passed in, so it reads none once that
    // object is gone.
    Actor(Site site, Action action, Orvel::GameObject* other) : _site(site), _action(action), _other(other) {}

    void OnCreated() override
    {
        ++g_counts["actor"].created;
        At(Site::Created);
    }
    // Arms whatever the row needs and calls At last, because in the Enabled rows that call may
    // destroy this component and no member may be touched afterwards.
    void OnEnabled() override
    {
        ++g_counts["actor"].enabled;
        // The zero check keeps a second enable from subscribing again, which would make one Raise
        // call the handler twice.
        if (_site == Site::EventHandler && _subscription == 0)
            _subscription = g_signal.Add([this] { At(Site::EventHandler); });
        // The StopRoutines rows need a running routine to stop, whatever their site is, so it is
        // started for them too.
        if (_site == Site::Routine || _action == Action::StopRoutines)
            StartRoutine(Counting());
        // The 0.05 second delay falls well inside the 1.8 seconds that Drive steps.
        if (_site == Site::DelayedCall)
            Invoke("Act", 0.05f);
        At(Site::Enabled);
    }
    void OnDisabled() override
    {
        ++g_counts["actor"].disabled;
        At(Site::Disabled);
    }
    void OnDestroyed() override
    {
        // Counting and unsubscribing come before At, which may run an action that takes the object
        // or the whole scene away.
        ++g_counts["actor"].destroyed;
        g_signal.Remove(_subscription);
        At(Site::Destroyed);
    }
    void OnPhysicsStep() override { At(Site::PhysicsStep); }
    void OnFrameStep() override { At(Site::FrameStep); }
    void OnContactBegin(const Orvel::Contact&) override { At(Site::Contact); }
    void OnTriggerEnter(Orvel::Collider&) override { At(Site::Trigger); }
    std::uint32_t PointerEvents() const override
    {
        return Orvel::kPointerEnter | Orvel::kPointerExit | Orvel::kPointerClick;
    }
    void OnPointerEnter(Orvel::PointerEventData&) override { At(Site::PointerEnter); }
    void OnPointerExit(Orvel::PointerEventData&) override { At(Site::PointerExit); }
    void OnPointerClick(Orvel::PointerEventData&) override { At(Site::PointerClick); }
    void Act() { At(Site::DelayedCall); }

private:
    // One pass of the loop spans two frames with a single count between them, so ten frames add
    // five. After At returns, the loop touches no member and goes straight to its next suspension.
    Orvel::Routine Counting()
    {
        for (;;)
        {
            co_await Orvel::NextFrame{};
            ++g_counts["actor"].routineFrames;
            // Acting may free this component; the routine's frame stays valid until it suspends.
            At(Site::Routine);
            co_await Orvel::NextFrame{};
        }
    }

    // Nothing of this component is read after the action: it may be gone.
    void At(Site site)
    {
        // Each hook reports here, and this test lets through just the row's own site, once. In an
        // Enabled and DeactivateObject row, for instance, the nested OnDisabled arrives with
        // Site::Disabled and returns without acting.
        if (site != _site || _done)
            return;
        // Set before the action, because the action can bring the engine back to this same site
        // while it is still running, and because the member may no longer exist afterwards.
        _done = true;
        ++g_counts["actor"].acted;
        // Everything the action needs is fetched up front. The parent is dereferenced for every
        // action, even those that don't use it, so an Actor must sit on an object that has a
        // parent; Build puts it under P.
        Orvel::Scene& scene = this->scene();
        Orvel::GameObject& object = gameObject();
        Orvel::GameObject* parent = &object.transform().Parent()->gameObject();
        switch (_action)
        {
        case Action::DestroySelfNow:
            scene.DestroyImmediate(this);
            break;
        case Action::DestroySelfDeferred:
            scene.Destroy(this);
            break;
        case Action::DestroyObjectNow:
            scene.DestroyImmediate(&object);
            break;
        case Action::DestroyObjectDeferred:
            scene.Destroy(&object);
            break;
        case Action::DestroyParentNow:
            scene.DestroyImmediate(parent);
            break;
        case Action::DestroyParentDeferred:
            scene.Destroy(parent);
            break;
        case Action::DestroyOtherNow:
            scene.DestroyImmediate(_other.Get());
            break;
        case Action::DestroyOtherDeferred:
            scene.Destroy(_other.Get());
            break;
        case Action::DeactivateObject:
            object.SetActive(false);
            break;
        case Action::StopRoutines:
            StopAllRoutines();
            break;
        case Action::LoadSceneSingle:
            // Replaces the scene that holds this component while its own hook is still on the call
            // stack. The root "Fresh" is what the test later looks for to see that the load went
            // through.
            scene.LoadJson(nlohmann::json::parse(R"({"objects":[{"name":"Fresh"}]})"), "fresh.json");
            break;
        }
    }

    Site _site = Site::FrameStep;
    Action _action = Action::DestroySelfNow;
    Orvel::Ref<Orvel::GameObject> _other;
    Orvel::EventId _subscription = 0;
    bool _done = false;
};

ORVEL_REGISTER_TYPE(Actor, Orvel::Behaviour)
{
    // Invoke("Act", ...) names the method by string, so the name registered here must match the
    // one used in OnEnabled.
    type.Method("Act", &Actor::Act);
}

struct Row
{
    Site site;
    Action action;
};

class ReentrancyTest : public KfTest::UIFixture, public ::testing::WithParamInterface<Row>
{
protected:
    // The counts are global, so each row has to start from an empty map, or the hooks of the row
    // before would break the at-most-once checks.
    ReentrancyTest() { g_counts.clear(); }
    // Drops subscriptions still held by an actor that outlived its row; their lambdas capture its
    // this pointer and must not be raised in a later row.
    ~ReentrancyTest() override { g_signal.Clear(); }

    // Pointer sites need rectangles on screen to hit, so Build makes P and C from UI elements for
    // these three and from plain objects otherwise.
    bool OnUI() const
    {
        const Site s = GetParam().site;
        return s == Site::PointerEnter || s == Site::PointerExit || s == Site::PointerClick;
    }

    /// Parent P, its child C (the actor's object, with a sibling Watcher), and a root O.
    void Build()
    {
        const Row row = GetParam();
        // O is a root of its own, so destroying P leaves it alone, and destroying O leaves the
        // actor's branch alone.
        other = scene().CreateObject("O");
        other->AddComponent<Watcher>("other");
        if (OnUI())
        {
            parent = &Rect("P", nullptr, {0, 0}, {400, 400})->gameObject();
            child = &Make<Orvel::Image>("C", &parent->transform(), {0, 0}, {200, 200})->gameObject();
        }
        else
        {
            parent = scene().CreateObject("P");
            child = scene().CreateObject("C", &parent->transform());
        }
        parent->AddComponent<Watcher>("parent");
        if (row.site == Site::Contact || row.site == Site::Trigger)
        {
            // The actor's object falls onto a static sphere (a trigger for the trigger rows).
            auto* ground = scene().CreateObject("Ground");
            // The ground sphere has its centre at -1 and radius 1, so its top is at height 0. The
            // actor's sphere starts at 1 with radius 0.5, so its underside is at 0.5 and it has
            // half a unit to fall before they touch.
            ground->transform().SetPosition({0.0f, -1.0f, 0.0f});
            ground->AddComponent<Orvel::SphereCollider>()->SetRadius(1.0f);
            ground->GetComponent<Orvel::SphereCollider>()->SetTrigger(row.site == Site::Trigger);
            child->transform().SetPosition({0.0f, 1.0f, 0.0f});
            child->AddComponent<Orvel::Rigidbody>();
            child->AddComponent<Orvel::SphereCollider>()->SetRadius(0.5f);
        }
        // An inactive stage while the actor arrives, so that its created hook runs with the sibling there.
        child->SetActive(false);
        child->AddComponent<Actor>(row.site, row.action, other);
        child->AddComponent<Watcher>("sibling");
        // The handles are taken before the object is activated, since the Created and Enabled rows
        // act inside SetActive(true). After that call the raw pointers may dangle, and the test
        // goes through the Refs instead.
        actor = child->GetComponent<Actor>();
        childRef = child;
        parentRef = parent;
        otherRef = other;
        child->SetActive(true);
    }

    /// Makes the engine call the row's site.
    void Drive()
    {
        const glm::vec2 over = ToScreen({0, 0});
        // Far outside the 400 by 400 parent, so moving here takes the pointer off C.
        const glm::vec2 away = ToScreen({0, 700});
        switch (GetParam().site)
        {
        case Site::Disabled:
            if (Actor* a = actor.Get())
                a->SetEnabled(false);
            break;
        case Site::Destroyed:
            // The destroy asked for here only brings the engine to OnDestroyed; the row's action
            // then runs inside that hook, on an object already being destroyed.
            if (Orvel::GameObject* c = childRef.Get())
                scene().Destroy(c);
            break;
        case Site::EventHandler:
            g_signal.Raise();
            break;
        case Site::PointerEnter:
            _pointer->Move(over);
            break;
        case Site::PointerExit:
            // An exit needs an enter first, so one frame is stepped with the pointer over C before
            // it moves away.
            _pointer->Move(over);
            Step();
            _pointer->Move(away);
            break;
        case Site::PointerClick:
            // Press and release fall in separate frames over the same spot, so that they count as
            // a click on C.
            _pointer->Down(over);
            Step();
            _pointer->Up();
            break;
        // Created and Enabled rows have already acted in Build. The physics, frame, routine,
        // delayed call, contact and trigger sites are reached by the stepping below.
        default:
            break;
        }
        // 90 steps of 0.02 make 1.8 seconds, enough for the delayed call, the fall onto the ground
        // and deferred destroys to take effect.
        Step(90, 0.02f);
    }

    Orvel::GameObject* other = nullptr;
    Orvel::GameObject* parent = nullptr;
    Orvel::GameObject* child = nullptr;
    Orvel::Ref<Actor> actor;
    Orvel::Ref<Orvel::GameObject> childRef;
    Orvel::Ref<Orvel::GameObject> parentRef;
    Orvel::Ref<Orvel::GameObject> otherRef;
};

TEST_P(ReentrancyTest, HooksRunAtMostOnceAndHandlesReadNoneAfterTheAction)
{
    const Row row = GetParam();
    KfTest::LogCapture log;
    Build();
    Drive();

    EXPECT_EQ(g_counts["actor"].acted, 1) << "the site was reached once";
    // The limits are upper bounds because an early action can keep later hooks from running. If
    // the actor destroys its object in its created hook, the sibling may end with 0 created and 0
    // destroyed, which is fine, but never with 0 and 1.
    for (const auto& [label, c] : g_counts)
    {
        EXPECT_LE(c.created, 1) << label;
        EXPECT_LE(c.enabled, 1) << label;
        EXPECT_LE(c.disabled, 1) << label;
        EXPECT_LE(c.destroyed, 1) << label;
        EXPECT_LE(c.destroyed, c.created) << label << ": destroyed without being created";
    }

    switch (row.action)
    {
    case Action::DestroySelfNow:
    case Action::DestroySelfDeferred:
        EXPECT_FALSE(actor);
        // In the Destroyed rows Drive itself destroys the child object, so it is gone whatever the
        // action does.
        if (row.site != Site::Destroyed)
            EXPECT_TRUE(childRef) << "only the component goes";
        break;
    case Action::DestroyObjectNow:
    case Action::DestroyObjectDeferred:
        EXPECT_FALSE(actor);
        EXPECT_FALSE(childRef);
        EXPECT_TRUE(parentRef);
        // Equal rather than 1: a sibling that never got its created hook must not get a destroyed
        // one either.
        EXPECT_EQ(g_counts["sibling"].destroyed, g_counts["sibling"].created);
        break;
    case Action::DestroyParentNow:
    case Action::DestroyParentDeferred:
        EXPECT_FALSE(actor);
        EXPECT_FALSE(childRef);
        EXPECT_FALSE(parentRef);
        EXPECT_EQ(g_counts["parent"].destroyed, 1);
        break;
    case Action::DestroyOtherNow:
    case Action::DestroyOtherDeferred:
        EXPECT_FALSE(otherRef);
        EXPECT_EQ(g_counts["other"].destroyed, 1);
        break;
    case Action::DeactivateObject:
        // The object is missing in the Destroyed row, where Drive has destroyed it, so there is
        // nothing left to ask.
        if (Orvel::GameObject* c = childRef.Get())
            EXPECT_FALSE(c->ActiveInHierarchy());
        break;
    case Action::StopRoutines:
        if (row.site != Site::Created) // the routine starts after the created hook
        {
            // A live routine counts every second frame, so five more frames would raise the number
            // by at least two.
            const int frames = g_counts["actor"].routineFrames;
            Step(5);
            EXPECT_EQ(g_counts["actor"].routineFrames, frames) << "the routine stays stopped";
        }
        break;
    case Action::LoadSceneSingle:
        EXPECT_FALSE(actor);
        EXPECT_FALSE(childRef);
        EXPECT_FALSE(parentRef);
        EXPECT_FALSE(otherRef);
        EXPECT_NE(scene().FindRoot("Fresh"), nullptr);
        break;
    }
    // Whatever was destroyed got its destroyed hook; whatever is left still steps without a fault.
    Step(3);
}

std::vector<Row> AllRows()
{
    std::vector<Row> rows;
    // 14 sites by 11 actions give 154 rows.
    for (int s = 0; s <= static_cast<int>(Site::EventHandler); ++s)
        for (int a = 0; a <= static_cast<int>(Action::LoadSceneSingle); ++a)
            rows.push_back({static_cast<Site>(s), static_cast<Action>(a)});
    return rows;
}

// Test names join both labels, as in Contact_DestroyParentNow. GoogleTest requires them to be
// unique, which holds while no two enumerators share a label.
INSTANTIATE_TEST_SUITE_P(Sites, ReentrancyTest, ::testing::ValuesIn(AllRows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(SiteName(info.param.site)) + "_" +
                                    ActionName(info.param.action);
                         });

} // namespace

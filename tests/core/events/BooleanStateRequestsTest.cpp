/*
 * Exercises how several sources vote on one bool: the tests build a request set over a setter and
 * a getter, add or remove requests with RequestState, and compare the owner's state, the list of
 * pushes and the number of requests. The highest priority decides, the default answers when that
 * priority holds both values, and the setter is called only when the owner shows something else.
 * The fixture's setter writes the same bool its getter reads, so pushes records exactly the
 * refreshes that found a difference. One parameterised suite changes the set from inside its own
 * walk, and the last suite uses a scene object as the source.
 */
#include "core/events/BooleanStateRequests.h"

#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using KorvaEngine::BooleanStateRequests;
using KorvaEngine::RequestSource;
using Field = BooleanStateRequests::ERequestField;

// An owner whose state is a plain bool; records every value pushed to it.
class BooleanStateRequestsTest : public ::testing::Test
{
protected:
    // The setter and getter capture this, so the result must not outlive the fixture. The
    // constructor already refreshes: with state still false, a default of true pushes once before
    // Make returns.
    std::unique_ptr<BooleanStateRequests> Make(bool defaultState, Field idFields = Field::DEFAULT_ID_FIELDS)
    {
        return std::make_unique<BooleanStateRequests>([this](bool s) { state = s, pushes.push_back(s); },
                                                      [this] { return state; }, defaultState, idFields);
    }

    // Counts what a walk really visits instead of asking _pRequestCount.
    int CountRequests(const BooleanStateRequests& r)
    {
        int n = 0;
        r.ForEachStateRequest([&](const RequestSource&, int, bool) { ++n; });
        return n;
    }

    // Written by the setter and read by the getter. A test may also set it directly to let the
    // owner drift from the last push.
    bool state = false;
    std::vector<bool> pushes;
    // Passed by address, which is their identity as sources, so they must stay in place for as
    // long as a request refers to them.
    BooleanStateRequests::Context a{"a"}, b{"b"}, c{"c"};
};

TEST_F(BooleanStateRequestsTest, ConstructionPushesTheDefaultOnlyWhenTheOwnerDiffers)
{
    auto same = Make(false);
    EXPECT_TRUE(pushes.empty());
    // Both sets share the fixture's bool, still false here, so only this default finds a
    // difference.
    auto other = Make(true);
    EXPECT_EQ(pushes, (std::vector<bool>{true}));
}

TEST_F(BooleanStateRequestsTest, OneRequestPerSourceWithDefaultIdFields)
{
    auto r = Make(false);
    r->RequestState(true, &a, 3, true);
    // Matches the request above by source although the state differs, so it replaces true with
    // false and no conflict arises.
    r->RequestState(true, &a, 3, false);
    EXPECT_EQ(CountRequests(*r), 1);
    EXPECT_FALSE(state);
    EXPECT_EQ(pushes, (std::vector<bool>{true, false}));
}

// One row of the walk table: the change made while a is visited, the sources still reached, and
// the requests left at the end.
struct WalkCase
{
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    // What the action does when it is called for the request of source "a".
    void (*onA)(BooleanStateRequests& r, BooleanStateRequests::Context& a, BooleanStateRequests::Context& b,
                BooleanStateRequests::Context& c);
    // Compared in order; a, b, c is both the order of adding and that of rising priority.
    std::vector<std::string> expectedVisits;
    // Includes a request that was added during the walk but not visited: adds_one has three visits
    // and 3 + 1 = 4 requests.
    std::size_t expectedCountAfter;
};

class ForEachStateRequestTest : public BooleanStateRequestsTest,
                                public ::testing::WithParamInterface<WalkCase>
{
};

// GoogleTest picks this overload by argument lookup and prints the case name in place of the raw
// bytes.
void PrintTo(const WalkCase& c, std::ostream* os)
{
    *os << c.name;
}

TEST_P(ForEachStateRequestTest, TheActionMayChangeTheRequestsItWalks)
{
    auto r = Make(false);
    r->RequestState(true, &a, 1, true);
    r->RequestState(true, &b, 2, true);
    r->RequestState(true, &c, 3, false);
    std::vector<std::string> visits;
    r->ForEachStateRequest(
        [&](const RequestSource& source, int, bool)
        {
            // The cast holds only because each source added in this test is a Context.
            const auto* context = static_cast<const BooleanStateRequests::Context*>(source.Identity());
            visits.push_back(context->ToString());
            // Acting on the first visit leaves b and c still ahead, so the walk must cope with
            // entries vanishing or being added in front of it.
            if (context == &a)
                GetParam().onA(*r, a, b, c);
        });
    EXPECT_EQ(visits, GetParam().expectedVisits);
    EXPECT_EQ(r->_pRequestCount(), GetParam().expectedCountAfter);
}

// The lambdas capture nothing so that they convert to the function pointer in WalkCase; the set
// and the contexts come in as arguments instead.
INSTANTIATE_TEST_SUITE_P(
    Table, ForEachStateRequestTest,
    ::testing::Values(WalkCase{"removes_itself",
                               [](auto& r, auto& a, auto&, auto&) { r.RequestState(false, &a, 1, true); },
                               {"a", "b", "c"},
                               2},
                      WalkCase{"removes_the_next",
                               [](auto& r, auto&, auto& b, auto&) { r.RequestState(false, &b, 2, true); },
                               {"a", "c"},
                               2},
                      WalkCase{"clears_all", [](auto& r, auto&, auto&, auto&) { r.Clear(); }, {"a"}, 0},
                      WalkCase{"adds_one",
                               [](auto& r, auto&, auto&, auto&)
                               {
                                   // Static because the request still refers to d after this
                                   // lambda has returned.
                                   static BooleanStateRequests::Context d{"d"};
                                   r.RequestState(true, &d, 0, true);
                               },
                               {"a", "b", "c"},
                               4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BooleanStateRequestsTest, HighestPriorityWinsAndTiesGoToTheDefault)
{
    auto r = Make(false);
    r->RequestState(true, &a, 5, true);
    EXPECT_TRUE(state);
    r->RequestState(true, &b, 5, false);
    EXPECT_FALSE(state); // conflict at 5 answered by the default
    r->RequestState(true, &c, 6, true);
    EXPECT_TRUE(state);
    // Moves c from 6 to 4 instead of giving it a second request, so the top priority falls to 5.
    r->RequestState(true, &c, 4, true);
    EXPECT_FALSE(state); // back to the conflict at 5
    // Removal matches by source: the priority 0 given here differs from the stored 5 and does not
    // matter.
    r->RequestState(false, &b, 0, false);
    EXPECT_TRUE(state); // a alone at 5
    // Each of the five calls flipped the answer, so each gave one push.
    EXPECT_EQ(pushes, (std::vector<bool>{true, false, true, false, true}));
}

TEST_F(BooleanStateRequestsTest, AgreeingTiesAreNoConflict)
{
    auto r = Make(false);
    r->RequestState(true, &a, 2, true);
    r->RequestState(true, &b, 2, true);
    // Both requests at 2 hold true, so the default of false is not consulted.
    EXPECT_TRUE(r->GetDesiredState());
    r->RequestState(true, &c, 1, false); // lower priority is ignored
    EXPECT_TRUE(state);
}

TEST_F(BooleanStateRequestsTest, RequestingTheSameAgainCallsNothing)
{
    auto r = Make(false);
    r->RequestState(true, &a, 1, true);
    pushes.clear();
    int reads = 0;
    r->RequestState(true, &a, 1, true);
    // The action is not called while the owner already shows the desired state.
    r->CheckState([&](bool) { ++reads; });
    EXPECT_TRUE(pushes.empty());
    EXPECT_EQ(reads, 0);
}

TEST_F(BooleanStateRequestsTest, SetterOnlyCalledWhenTheOwnerDiffers)
{
    auto r = Make(false);
    r->RequestState(true, &a, 1, true);
    r->RequestState(false, &a, 1, true);
    EXPECT_EQ(pushes, (std::vector<bool>{true, false})); // removing the only request: one push back

    // The owner already shows the default (false) although a request for true stands: removing it
    // pushes nothing.
    r->RequestState(true, &a, 1, true);
    // Changes the owner without telling the set, which does not refresh until the next request
    // call.
    state = false;
    pushes.clear();
    r->RequestState(false, &a, 1, true);
    EXPECT_TRUE(pushes.empty());
}

TEST_F(BooleanStateRequestsTest, RemovingAnUnknownRequestChangesNothing)
{
    auto r = Make(false);
    r->RequestState(true, &a, 1, true);
    pushes.clear();
    // No stored request has b as its source, so a's stays even though priority and state are the
    // same.
    r->RequestState(false, &b, 1, true);
    EXPECT_EQ(CountRequests(*r), 1);
    EXPECT_TRUE(pushes.empty());
}

TEST_F(BooleanStateRequestsTest, IdFieldsDecideWhatIsTheSameRequest)
{
    // With priority as part of the identity, a can hold two requests at once: true at 1 and false
    // at 2, where the higher one decides.
    auto r = Make(false, Field::SOURCE | Field::PRIORITY);
    r->RequestState(true, &a, 1, true);
    r->RequestState(true, &a, 2, false);
    EXPECT_EQ(CountRequests(*r), 2);
    EXPECT_FALSE(state);
    r->RequestState(false, &a, 2, true); // state is not an id field: removes the priority-2 request
    EXPECT_EQ(CountRequests(*r), 1);
    EXPECT_TRUE(state);
}

TEST_F(BooleanStateRequestsTest, RequestsOfSourcesThatAreGoneAreDropped)
{
    auto r = Make(false);
    auto owner = std::make_shared<BooleanStateRequests::Context>("temporary");
    // The request does not keep the context alive, so the reset below leaves it without an owner.
    r->RequestState(true, owner, 1, true);
    EXPECT_TRUE(state);
    owner.reset();
    pushes.clear();
    EXPECT_FALSE(r->GetDesiredState()); // drops the request and refreshes the owner
    EXPECT_EQ(CountRequests(*r), 0);
    EXPECT_EQ(pushes, (std::vector<bool>{false}));
}

TEST_F(BooleanStateRequestsTest, NullSourcesAreRefusedOrWarnedAbout)
{
    KfTest::LogCapture log;
    auto r = Make(false);
    r->RequestState(true, nullptr, 1, true);
    EXPECT_EQ(log.Count("[BooleanStateRequests] Can not add request with null source!"), 1);
    EXPECT_EQ(CountRequests(*r), 0);
    EXPECT_FALSE(state);
    r->RequestState(false, nullptr, 1, true);
    EXPECT_EQ(log.Count("[BooleanStateRequests] Removing request with null source!"), 1);
    // The totals per type catch a changed severity as well as a surplus message.
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 1);
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1);
}

TEST_F(BooleanStateRequestsTest, DefaultStateAndClearRefresh)
{
    auto r = Make(false);
    // With no requests the default is the answer, so changing it pushes at once.
    r->SetDefaultState(true);
    EXPECT_TRUE(state);
    r->RequestState(true, &a, 1, false);
    EXPECT_FALSE(state);
    // Falls back to the current default, true since SetDefaultState, and not to the false given to
    // Make.
    r->Clear();
    EXPECT_TRUE(state);
    EXPECT_EQ(CountRequests(*r), 0);
}

// Settles every tie with true, whatever the priority.
class PreferTrue : public BooleanStateRequests
{
public:
    using BooleanStateRequests::BooleanStateRequests;

protected:
    bool ResolveConflict(int) override { return true; }
};

TEST_F(BooleanStateRequestsTest, ConflictsGoThroughTheOverride)
{
    PreferTrue r([this](bool s) { state = s; }, [this] { return state; }, false);
    r.RequestState(true, &a, 0, false);
    // Ties with a at 0. The default is false, so the true checked below can only come from the
    // override.
    r.RequestState(true, &b, 0, true);
    EXPECT_TRUE(state);
}

TEST_F(BooleanStateRequestsTest, WithoutAGetterTheLastPushedStateCounts)
{
    KfTest::LogCapture log;
    int calls = 0;
    BooleanStateRequests r([&](bool) { ++calls; }, nullptr, false);
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1);
    EXPECT_EQ(calls, 1); // nothing pushed yet: the first refresh pushes
    // Asks for false, which was the last value pushed, so the count stays at 1; asking for true
    // next raises it to 2.
    r.RequestState(true, &a, 0, false);
    EXPECT_EQ(calls, 1);
    r.RequestState(true, &a, 0, true);
    EXPECT_EQ(calls, 2);
}
} // namespace

namespace
{
// Needs a real scene, because here the source is a GameObject and not a Context.
class BooleanStateRequestsSceneTest : public KfTest::EngineFixture
{
};

TEST_F(BooleanStateRequestsSceneTest, RequestsOfDestroyedSceneObjectsAreDropped)
{
    bool state = false;
    BooleanStateRequests r([&](bool s) { state = s; }, [&] { return state; }, false);
    Orvel::GameObject* requester = scene().CreateObject("Requester");
    r.RequestState(true, requester, 1, true);
    EXPECT_TRUE(state);
    // Destroys at once, so the requester is already gone when RefreshState looks at its request.
    scene().DestroyImmediate(requester);
    r.RefreshState();
    EXPECT_FALSE(state);
    EXPECT_EQ(r._pRequestCount(), 0u);
}
} // namespace

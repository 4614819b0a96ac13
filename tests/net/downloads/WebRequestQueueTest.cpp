/*
 * Checks the start order, limits, pausing, cancelling and events of WebRequestQueue without a
 * network. Fake requests write their name to a log when the queue calls Send and raise their
 * result only when the test calls End, so the test decides how long each one runs. The fixture's
 * Frame clears the log, updates the queue once and returns what that update started, while the
 * queue's events go to a second log. An end frees a slot, but a waiting request takes it only in
 * the next Update.
 */
#include "net/downloads/WebRequestQueue.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

namespace
{
using KorvaEngine::WebRequestQueue;

// A request that ends when the test says so, and records what the queue did with it.
class FakeRequest : public IWebRequest
{
public:
    explicit FakeRequest(std::string name, std::vector<std::string>& log) : _name(std::move(name)), _log(log)
    {
    }
    void Send() override
    {
        ++sends;
        _log.push_back(_name);
    }
    Orvel::Event<>& _pOnResult() override { return _onResult; }
    // Only counts and raises no result, so an "ended" event that follows a cancel comes from the
    // queue itself.
    void Cancel() override { ++cancels; }
    std::string ToString() const override { return _name; }
    // Can be called at any time and more than once, which is how the tests produce late and
    // repeated ends.
    void End() { _onResult.Raise(); }

    // Unlike the log of starts, which Frame clears, these counts last for the whole test.
    int sends = 0;
    int cancels = 0;

private:
    std::string _name;
    // Belongs to the test and must outlive each call to Send.
    std::vector<std::string>& _log;
    Orvel::Event<> _onResult;
};

using Starts = std::vector<std::string>;

class WebRequestQueueTest : public ::testing::Test
{
protected:
    WebRequestQueueTest()
    {
        // With 0 no running request is given up for taking too long; the last test sets a real
        // limit.
        _queue.SetRequestTimeout(0.0f);
        _queue._pOnRequestSent().Add([this](int id) { _events.push_back("sent " + std::to_string(id)); });
        _queue._pOnResponseReceived().Add([this](int id)
                                          { _events.push_back("ended " + std::to_string(id)); });
        _queue._pOnAllResponsesReceived().Add([this] { _events.push_back("all ended"); });
    }
    std::shared_ptr<FakeRequest> Make(const std::string& name)
    {
        auto request = std::make_shared<FakeRequest>(name, _starts);
        // Keeps the request reachable by name after the queue has let go of it, so a test can
        // still end it or read its counts.
        _requests[name] = request;
        return request;
    }
    // Updates once and returns the requests started by it.
    Starts Frame()
    {
        _starts.clear();
        _queue.Update();
        return _starts;
    }

    WebRequestQueue _queue{"Test"};
    Starts _starts;
    std::vector<std::string> _events;
    std::map<std::string, std::shared_ptr<FakeRequest>> _requests;
};

TEST_F(WebRequestQueueTest, LimitsDecideWhichFrameEachRequestStartsIn)
{
    struct Case
    {
        int limit;
        std::vector<Starts> frames; // started in each frame; each started request ends after its frame
    };
    // With a limit of 2, a and b start in the first frame and c in the second, once both have
    // ended. A limit of -1 holds nothing back, so one frame starts all three.
    for (const Case& c :
         std::vector<Case>{{1, {{"a"}, {"b"}, {"c"}}}, {2, {{"a", "b"}, {"c"}}}, {-1, {{"a", "b", "c"}}}})
    {
        WebRequestQueue queue("Limits");
        queue.SetMaxConcurrentDownloads(c.limit);
        Starts starts;
        std::vector<std::shared_ptr<FakeRequest>> all;
        for (const char* name : {"a", "b", "c"})
        {
            all.push_back(std::make_shared<FakeRequest>(name, starts));
            queue.SendRequest(all.back());
        }
        for (std::size_t frame = 0; frame < c.frames.size(); ++frame)
        {
            starts.clear();
            queue.Update();
            EXPECT_EQ(starts, c.frames[frame]) << "limit " << c.limit << " frame " << frame;
            // sends doubles as the state here: 0 is waiting, 1 is running and 2 is ended. Without
            // the step to 2, a request would be ended again after each later frame.
            for (auto& request : all)
                if (request->sends == 1)
                {
                    request->End();
                    ++request->sends; // marks it ended
                }
        }
        EXPECT_TRUE(queue.IsAllResponsesReceived()) << "limit " << c.limit;
    }
}

TEST_F(WebRequestQueueTest, NextGoesBeforeTheWaitingAndNowStartsAtOnce)
{
    _queue.SendRequest(Make("a"));
    _queue.SendRequest(Make("b"));
    _queue.SendRequest(Make("c"));
    // The fixture sets no limit, so one start out of three shows that the default is 1.
    EXPECT_EQ(Frame(), Starts{"a"});
    _queue.SendRequestNext(Make("next"));
    _starts.clear();
    // This makes two running requests against a limit of 1. When a ends, one is still running and
    // nothing may start; when "now" ends the count is 0 and "next" goes, ahead of b and c, which
    // were queued before it.
    _queue.SendRequestNow(Make("now"));
    EXPECT_EQ(_starts, Starts{"now"}) << "started inside the call, beyond the limit";
    _requests["a"]->End();
    EXPECT_EQ(Frame(), Starts{}) << "'now' still runs and counts against the limit";
    _requests["now"]->End();
    EXPECT_EQ(Frame(), Starts{"next"});
    _requests["next"]->End();
    EXPECT_EQ(Frame(), Starts{"b"});

    // A request that ends inside Send frees its slot at once.
    _requests["b"]->End();
    auto quick = Make("quick");
    _queue.SendRequestNow(quick);
    quick->End();
    EXPECT_EQ(Frame(), Starts{"c"});
}

TEST_F(WebRequestQueueTest, PausedWhileAnyRequesterAsks)
{
    // Only the addresses matter: they tell the requesters apart, and the values are not used.
    int first = 0, second = 0;
    _queue.SendRequest(Make("a"));
    _queue.PauseRequests(true, &first);
    _queue.PauseRequests(true, &second);
    _queue.PauseRequests(true, &second); // twice is once
    EXPECT_EQ(Frame(), Starts{});
    // One release undoes both calls made for second, but first still holds the queue.
    _queue.PauseRequests(false, &second);
    EXPECT_TRUE(_queue._pIsPaused());
    EXPECT_EQ(Frame(), Starts{});
    _queue.PauseRequests(false, &first);
    EXPECT_EQ(Frame(), Starts{"a"});

    // Pausing stops starts only; a running request's end is still counted.
    _queue.SendRequest(Make("b"));
    _queue.PauseRequests(true, &first);
    // The running count drops from 1 to 0 and leaves room for b, yet b stays in the waiting count
    // until the pause is lifted.
    _requests["a"]->End();
    EXPECT_EQ(Frame(), Starts{});
    EXPECT_EQ(_queue._pRunningCount(), 0u);
    EXPECT_EQ(_queue._pWaitingCount(), 1u);
}

TEST_F(WebRequestQueueTest, EachKindOfCancel)
{
    // Two slots for four requests: a and b run while c and d wait, so each kind of cancel meets
    // both states.
    _queue.SetMaxConcurrentDownloads(2);
    const int a = _queue.SendRequest(Make("a"), "level");
    _queue.SendRequest(Make("b"), "level");
    const int c = _queue.SendRequest(Make("c"), "other");
    // Sent without a group name, so only the calls that take no name cover it.
    _queue.SendRequest(Make("d"));
    EXPECT_EQ(Frame(), (Starts{"a", "b"}));

    _events.clear();
    _queue.CancelRequest(a); // running: its transfer is stopped and its end reported at once
    _queue.CancelRequest(c); // waiting: never starts
    EXPECT_EQ(_requests["a"]->cancels, 1);
    EXPECT_EQ(_events,
              (std::vector<std::string>{"ended " + std::to_string(a), "ended " + std::to_string(c)}));
    _requests["a"]->End(); // its late end is ignored
    // b still holds one slot, and the slot freed by a goes to d, since c was taken out of the
    // line.
    EXPECT_EQ(Frame(), Starts{"d"});
    EXPECT_EQ(_requests["c"]->sends, 0);

    EXPECT_FALSE(_queue.IsAllResponsesReceived("level"));
    _queue.CancelRequests("level");
    EXPECT_TRUE(_queue.IsAllResponsesReceived("level"));
    EXPECT_EQ(_requests["b"]->cancels, 1);
    // The "level" group is done, but d is still running.
    EXPECT_FALSE(_queue.IsAllResponsesReceived());

    _queue.SendRequest(Make("e"));
    _events.clear();
    // e is still waiting at this point, as no Update has come since it was queued.
    _queue.CancelRequests(); // everything, without events
    EXPECT_TRUE(_events.empty());
    EXPECT_EQ(_requests["d"]->cancels, 1);
    EXPECT_EQ(_requests["e"]->cancels, 0) << "a waiting request has nothing to stop";
    EXPECT_TRUE(_queue.IsAllResponsesReceived());
    EXPECT_EQ(Frame(), Starts{});
}

TEST_F(WebRequestQueueTest, EndsAreReportedOnceAndTheLastRaisesAllEnded)
{
    const int a = _queue.SendRequest(Make("a"));
    Frame();
    _requests["a"]->End();
    _requests["a"]->End(); // a second end of the same request is not counted again
    // "sent" is raised during the update, "ended" inside the first End, and "all ended" right
    // after it because nothing else is running or waiting.
    EXPECT_EQ(_events, (std::vector<std::string>{"sent " + std::to_string(a), "ended " + std::to_string(a),
                                                 "all ended"}));
    // With the handler gone, the second End above had nobody left to tell.
    EXPECT_EQ(_requests["a"]->_pOnResult().Count(), 0u) << "the queue removes its result handler";
}

TEST_F(WebRequestQueueTest, AZeroLimitAndARequestThatNeverEndsCannotBlockTheQueue)
{
    KfTest::LogCapture log;
    _queue.SetMaxConcurrentDownloads(0);
    EXPECT_EQ(_queue._pMaxConcurrent(), 1);
    EXPECT_EQ(log.Count("a limit of 0 concurrent requests would start nothing; using 1"), 1);

    _queue.SetRequestTimeout(0.05f);
    _queue.SendRequest(Make("lost"));
    _queue.SendRequest(Make("next"));
    EXPECT_EQ(Frame(), Starts{"lost"});
    // 80 ms is past the limit of 50 ms. The limit is checked in Update, so the next frame both
    // cancels "lost" and gives its slot to "next".
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    EXPECT_EQ(Frame(), Starts{"next"});
    EXPECT_EQ(_requests["lost"]->cancels, 1);
    EXPECT_EQ(log.Count("lost has not ended after"), 1) << log.Dump();
    // A null request is refused with -1 in place of an id.
    EXPECT_EQ(_queue.SendRequest(nullptr), -1);
}
} // namespace

/*
 * Checks the scene component that owns the download queue: how it answers before it has a queue,
 * and how it starts and ends requests once it has one. The requests are fakes that stay in flight
 * until a test ends them, so the test decides in which frame a slot becomes free. The component is
 * reached through a static instance, which the fixture resets around each test.
 */
#include "startup/GlobalDownloadQueue.h"

#include "tests/startup/StartupFixture.h"

#include <gtest/gtest.h>

namespace startup_test
{
namespace
{
// A request that ends when the test says so.
class HeldRequest : public IWebRequest
{
public:
    // Only counts; the request then stays in flight until End is called.
    void Send() override { ++sends; }
    Orvel::Event<>& _pOnResult() override { return _onResult; }
    void Cancel() override {}
    std::string ToString() const override { return "held"; }
    // Raises the result event, which is how the queue learns that the request is over.
    void End() { _onResult.Raise(); }
    int sends = 0;

private:
    Orvel::Event<> _onResult;
};

class GlobalDownloadQueueTest : public StartupFixture
{
protected:
    GlobalDownloadQueueTest() { GlobalDownloadQueue::ResetForNewRun(); }
    ~GlobalDownloadQueueTest() override { GlobalDownloadQueue::ResetForNewRun(); }
};

TEST_F(GlobalDownloadQueueTest, BeforeItInitialisesNothingIsQueued)
{
    // Without automatic initialisation the queue pointer stays null, and each call has to cope
    // with that: downloads return -1 instead of an id, all downloads count as ended, and
    // cancelling or pausing does nothing.
    Load(
        R"({"objects":[{"name":"Downloads","components":[{"type":"GlobalDownloadQueue","_isAutoInitialise":false}]}]})");
    auto* queue = scene().Find("Downloads")->GetComponent<GlobalDownloadQueue>();
    ASSERT_EQ(queue->_pDownloadQueue(), nullptr);
    auto request = std::make_shared<HeldRequest>();
    EXPECT_EQ(queue->Download(request), -1);
    EXPECT_EQ(queue->DownloadNow(request), -1);
    EXPECT_TRUE(queue->IsAllDownloadsEnded());
    queue->CancelDownloads();
    queue->PauseDownloads(true, queue);
    Step(2);
    EXPECT_EQ(request->sends, 0);
}

TEST_F(GlobalDownloadQueueTest, AdvancesItsQueueEachFrameWithTheSceneLimit)
{
    // Both components are in one scene, so the second finds an instance already there. Its limit
    // of 5 reaches the survivor's field, but the queue built with 2 goes on using 2.
    Load(
        R"({"objects":[{"name":"Downloads","components":[{"type":"GlobalDownloadQueue","_maxConcurrentDownloads":2}]},
                        {"name":"Second","components":[{"type":"GlobalDownloadQueue","_maxConcurrentDownloads":5}]}]})");
    Step(1);
    GlobalDownloadQueue* queue = GlobalDownloadQueue::_pInstance();
    ASSERT_NE(queue, nullptr);
    ASSERT_NE(queue->_pDownloadQueue(), nullptr);
    EXPECT_EQ(queue->_pDownloadQueue()->_pMaxConcurrent(), 2) << "a queue that exists keeps its limit";
    EXPECT_EQ(queue->_pMaxConcurrentDownloads(), 5) << "the newcomer's limit is taken over";
    EXPECT_EQ(scene().Find("Second"), nullptr) << "the newcomer is destroyed";

    int started = 0, ended = 0, allEnded = 0;
    queue->_pOnDownloadStarted().Add([&](int) { ++started; });
    queue->_pOnDownloadEnded().Add([&](int) { ++ended; });
    queue->_pOnAllDownloadsEnded().Add([&] { ++allEnded; });
    std::vector<std::shared_ptr<HeldRequest>> requests;
    for (int i = 0; i < 3; ++i)
    {
        requests.push_back(std::make_shared<HeldRequest>());
        EXPECT_GE(queue->Download(requests.back(), "group"), 0);
    }
    // Of three requests two start, filling the limit; the third waits for a free slot and a
    // further frame.
    Step(1);
    EXPECT_EQ(started, 2);
    requests[0]->End();
    requests[1]->End();
    Step(1);
    EXPECT_EQ(started, 3);
    EXPECT_FALSE(queue->IsAllDownloadsEnded("group"));
    // No frame is stepped after this: the last End itself must raise both the ended and the
    // all-ended event.
    requests[2]->End();
    EXPECT_EQ(ended, 3);
    EXPECT_EQ(allEnded, 1);
    EXPECT_TRUE(queue->IsAllDownloadsEnded("group"));
}
} // namespace
} // namespace startup_test

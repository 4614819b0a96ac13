/*
 * Runs DownloadRequest against a local HTTP server whose handlers the fixture's constructor sets
 * up, with stored copies going to a temporary folder. A test builds a request, in most cases hands
 * it to Run, which starts it and steps engine frames until a result is raised, and then compares
 * callback counts, server hits per path and the number of files in the data folder. The hit count
 * is what tells a copy read from disk from one fetched again. The configured paths are shared
 * state, so they are set before the server starts and reset when the fixture ends.
 */
#include "net/downloads/DownloadRequest.h"

#include "engine/platform/Files.h"
#include "engine/platform/LocalUrl.h"
#include "engine/platform/Paths.h"
#include "net/io/HttpDate.h"
#include "tests/net/LocalHttpServer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
using namespace std::chrono;
using namespace std::chrono_literals;
using Orvel::Files;

// The Date header is the time of the answer, so a max-age is counted from the moment of the
// transfer. An empty cacheControl leaves the header out altogether, which is a case of its own and
// not the same as max-age=0.
void Dated(httplib::Response& res, const std::string& cacheControl, const std::string& body)
{
    res.set_header("Date", HttpDate::Format(system_clock::now()));
    if (!cacheControl.empty())
        res.set_header("Cache-Control", cacheControl);
    // Goes out with each answer built here, so that a test can search the stored header info for
    // "session".
    res.set_header("Set-Cookie", "session=do-not-store");
    res.set_content(body, "text/plain");
}

// A local server, a private persistent folder and streaming-assets folder, and a frame loop.
class DownloadRequestTest : public KfTest::EngineFixture
{
protected:
    DownloadRequestTest()
    {
        // All three are subfolders, so files that a test puts beside them, such as "blocker" or
        // "bundles", do not show up in CacheFiles.
        Orvel::Paths::Configure({.persistentData = _folder / "data",
                                 .streamingAssets = _folder / "app/assets",
                                 .applicationData = _folder / "app"});
        // Copies its two arguments into the handler it returns, because the server calls that
        // handler long after this lambda has finished.
        const auto fixed = [](const char* cacheControl, const char* body)
        { return [=](const httplib::Request&, httplib::Response& res) { Dated(res, cacheControl, body); }; };
        _server.Get("/fresh.txt", fixed("public, max-age=3600", "fresh body"));
        _server.Get("/stale.txt", fixed("max-age=0", "stale body"));
        _server.Get("/nostore.txt", fixed("no-store", "secret body"));
        _server.Get("/plain.txt", fixed("", "no cache-control"));
        // Status and headers are those of a good answer; just the body does not fit a texture.
        _server.Get("/text.png", fixed("max-age=3600", "not an image"));
        _server.Get("/error.txt",
                    [](const httplib::Request&, httplib::Response& res)
                    {
                        res.status = 500;
                        res.set_content("broken", "text/plain");
                    });
        _server.Get("/silent.txt", [this](const httplib::Request&, httplib::Response&) { _server.Hold(); });
        _server.Get("/drip.txt",
                    [this](const httplib::Request&, httplib::Response& res)
                    {
                        res.set_header("Cache-Control", "max-age=3600");
                        // A chunked answer has no content length. The provider is called with the
                        // number of bytes written so far: at 0, 1 and 2 it holds for a second and
                        // writes one "x", at 3 it ends the body, so "xxx" takes about three
                        // seconds.
                        res.set_chunked_content_provider("text/plain",
                                                         [this](std::size_t offset, httplib::DataSink& sink)
                                                         {
                                                             if (offset >= 3)
                                                             {
                                                                 sink.done();
                                                                 return true;
                                                             }
                                                             _server.Hold(1s);
                                                             return sink.write("x", 1);
                                                         });
                    });
        // Echoes the form's level, so the body shows which form a stored copy belongs to.
        _server.Post("/form", [](const httplib::Request& req, httplib::Response& res)
                     { Dated(res, "max-age=3600", "posted " + req.get_param_value("level")); });
        _server.Start();
    }
    // This body runs before the members are destroyed, so the paths no longer point into _folder
    // when that goes.
    ~DownloadRequestTest() override { Orvel::Paths::Configure({}); }

    std::unique_ptr<DownloadRequest> Make(const std::string& path)
    {
        auto request = std::make_unique<DownloadRequest>();
        request->requestUrl(_server.Url(path));
        request->requestName = path;
        return request;
    }

    // results is just the signal that ends the loop in Run; the tests judge by successes and
    // failures.
    struct Outcome
    {
        int successes = 0;
        int failures = 0;
        int results = 0;
    };
    // Runs one pass and frames until it ends (or the real-time limit), then a few more frames to catch a
    // second callback.
    Outcome Run(DownloadRequest& request, milliseconds limit = 8s)
    {
        Outcome outcome;
        const auto s = request.onSuccessCallBack.Add([&](DownloadRequest&) { ++outcome.successes; });
        const auto f = request.onFailCallback.Add([&](DownloadRequest&) { ++outcome.failures; });
        const auto r = request._pOnResult().Add([&] { ++outcome.results; });
        request.download();
        // Frames as long as the real time that passes, as the stall time-out counts real time.
        const auto deadline = steady_clock::now() + limit;
        auto last = steady_clock::now();
        // A request that never ends leaves the loop at the deadline with all counts at 0, so the
        // test fails on its expectations instead of hanging.
        while (outcome.results == 0 && steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for(5ms);
            const auto now = steady_clock::now();
            Step(1, duration<float>(now - last).count());
            last = now;
        }
        Step(5, 0.02f);
        // The handlers write to the local outcome by reference and the request outlives this call,
        // so they have to go before Run returns.
        request.onSuccessCallBack.Remove(s);
        request.onFailCallback.Remove(f);
        request._pOnResult().Remove(r);
        return outcome;
    }
    // The data folder need not exist before something is stored, and a missing one counts as 0.
    // One stored answer counts as two files.
    std::size_t CacheFiles()
    {
        return Files::IsDirectory(_folder / "data") ? Files::List(_folder / "data").size() : 0;
    }

    // Members are destroyed in reverse order, so the server, whose handlers hold this, ends before
    // the folder is deleted.
    KfTest::TempFolder _folder;
    KfTest::LocalHttpServer _server;
};

TEST_F(DownloadRequestTest, CachesAFreshCopyAndServesItWithoutARequest)
{
    auto first = Make("/fresh.txt");
    const Outcome fetched = Run(*first);
    EXPECT_EQ(fetched.successes, 1);
    EXPECT_EQ(fetched.failures, 0);
    EXPECT_EQ(first->_pCurrentStatus(), DownloadStatus::SUCCEEDED);
    EXPECT_EQ(first->_pDownloadLocation(), DownloadLocation::REMOTE);
    EXPECT_EQ(first->_pResponseString(), "fresh body");
    EXPECT_EQ(_server.Hits("/fresh.txt"), 1);
    EXPECT_EQ(CacheFiles(), 2u) << "the data and its header info";
    // An unreadable file becomes an empty text. The search for "session" would pass on that, so
    // the search for "max-age=3600" also proves that there was something to search.
    const std::string info = Files::ReadText(first->_pPersistantHeaderInfoFilePath()).value_or("");
    EXPECT_NE(info.find("max-age=3600"), std::string::npos) << info;
    EXPECT_EQ(info.find("session"), std::string::npos) << "cookies are never stored: " << info;

    // A new object for the same address: the body can reach it only through the files on disk or
    // the server, and the hit count rules out the server.
    auto second = Make("/fresh.txt");
    const Outcome cached = Run(*second);
    EXPECT_EQ(cached.successes, 1);
    EXPECT_EQ(second->_pDownloadLocation(), DownloadLocation::LOCAL_PERSISTANT);
    EXPECT_EQ(second->_pResponseString(), "fresh body");
    EXPECT_TRUE(second->_pIsCacheInDate());
    EXPECT_EQ(_server.Hits("/fresh.txt"), 1) << "a fresh copy needs no request";
}

TEST_F(DownloadRequestTest, AStaleOrUnjudgeableCopyIsFetchedAgainOnce)
{
    Run(*Make("/stale.txt"));
    ASSERT_EQ(_server.Hits("/stale.txt"), 1);
    // max-age=0 puts the stored copy out of date at once, so this request goes back to the server
    // and hits rise from 1 to 2. A success raised for the old copy as well would make successes 2.
    auto again = Make("/stale.txt");
    const Outcome outcome = Run(*again);
    EXPECT_EQ(outcome.successes, 1) << "one callback, when the remote transfer has completed";
    EXPECT_EQ(_server.Hits("/stale.txt"), 2);
    EXPECT_EQ(again->_pDownloadLocation(), DownloadLocation::REMOTE);

    // A fresh copy whose header info was lost (a crash between the two writes) is not trusted.
    auto fresh = Make("/fresh.txt");
    Run(*fresh);
    // Removes the header info and leaves the data file. Hits then go from 1 to 2. The path taken
    // from this first request stays good for the steps below, because the same address leads to
    // the same files.
    ASSERT_TRUE(Files::DeleteFile(fresh->_pPersistantHeaderInfoFilePath()));
    Run(*Make("/fresh.txt"));
    EXPECT_EQ(_server.Hits("/fresh.txt"), 2);
    // Nor is one whose header info does not parse.
    ASSERT_TRUE(Files::WriteText(fresh->_pPersistantHeaderInfoFilePath(), "{\"date\": "));
    Run(*Make("/fresh.txt"));
    EXPECT_EQ(_server.Hits("/fresh.txt"), 3);

    // Without cache-control the copy is used without a freshness test.
    Run(*Make("/plain.txt"));
    // Hits stay at 1 over both requests, so the second one was answered from the stored copy.
    auto plain = Make("/plain.txt");
    EXPECT_EQ(Run(*plain).successes, 1);
    EXPECT_EQ(_server.Hits("/plain.txt"), 1);
}

TEST_F(DownloadRequestTest, FailuresAreRetriedAndNeverCached)
{
    struct Case
    {
        const char* path;
        EDownloadAssetType type;
        int hits; // first try and retries
    };
    // The cases are an error status, a good status with a body that is no image, and a path
    // without a handler. Each gives 4 hits: the first try and the 3 retries a request makes when
    // maxAttempts is left alone.
    for (const Case& c : std::vector<Case>{{"/error.txt", EDownloadAssetType::NONE, 4},
                                           {"/text.png", EDownloadAssetType::TEXTURE, 4},
                                           {"/missing.txt", EDownloadAssetType::NONE, 4}})
    {
        auto request = Make(c.path);
        request->SetAssetType(c.type);
        const Outcome outcome = Run(*request);
        EXPECT_EQ(outcome.failures, 1) << c.path;
        EXPECT_EQ(outcome.successes, 0) << c.path;
        EXPECT_EQ(request->_pCurrentStatus(), DownloadStatus::FAILED) << c.path;
        EXPECT_EQ(_server.Hits(c.path), c.hits) << c.path;
    }
    // Counted after all three cases in the same folder, so none of the twelve failed tries left a
    // file behind.
    EXPECT_EQ(CacheFiles(), 0u);

    // no-store: served, not kept.
    EXPECT_EQ(Run(*Make("/nostore.txt")).successes, 1);
    EXPECT_EQ(CacheFiles(), 0u);
}

TEST_F(DownloadRequestTest, AStalledTransferIsAbandonedButADrippingOneLives)
{
    auto silent = Make("/silent.txt");
    // maxAttempts counts retries and not tries: 1 here gives the two hits expected below, and 0
    // elsewhere means a single try.
    silent->maxAttempts = 1;
    silent->SetRequestTimeout(0.3f);
    const auto start = steady_clock::now();
    const Outcome stalled = Run(*silent);
    EXPECT_EQ(stalled.failures, 1);
    EXPECT_EQ(silent->_pErrorString(), "Download request timed out");
    EXPECT_EQ(_server.Hits("/silent.txt"), 2);
    // Two tries of 0.3 s each take well under a second. The bound is also below the 8 s limit of
    // Run, so the request has ended by itself and not because the loop gave up.
    EXPECT_LT(steady_clock::now() - start, 5s);

    // No content length, one byte a second: slow but alive.
    auto drip = Make("/drip.txt");
    // Without retries the whole drip of about three seconds has to arrive in one try, well inside
    // the 10 s given to Run.
    drip->maxAttempts = 0;
    const Outcome dripped = Run(*drip, 10s);
    EXPECT_EQ(dripped.successes, 1) << drip->_pErrorString().value_or("") << " attempts "
                                    << drip->_pNumAttempts();
    EXPECT_EQ(drip->_pResponseString(), "xxx");
}

TEST_F(DownloadRequestTest, FormPostsAreCachedPerForm)
{
    // The address is the same for each call and only the level differs, so the form has to be part
    // of what a stored copy is found by.
    const auto post = [&](const char* level)
    {
        auto request = Make("/form");
        request->formData = {{"level", level, false}};
        const Outcome outcome = Run(*request);
        EXPECT_EQ(outcome.successes, 1);
        return request->_pResponseString().value_or("");
    };
    EXPECT_EQ(post("1"), "posted 1");
    EXPECT_EQ(post("2"), "posted 2");
    EXPECT_EQ(_server.Hits("/form"), 2) << "two forms, two files";
    // The second form has not overwritten the first one's copy, and with max-age=3600 that copy is
    // still fresh, so hits stay at 2.
    EXPECT_EQ(post("1"), "posted 1");
    EXPECT_EQ(_server.Hits("/form"), 2);
    // Two forms, each with a data file and its header info.
    EXPECT_EQ(CacheFiles(), 4u);
}

TEST_F(DownloadRequestTest, AnUnwritableFolderIsAnErrorWithoutRetry)
{
    ASSERT_TRUE(Files::WriteText(_folder / "blocker", "a file where the cache folder should be"));
    auto request = Make("/fresh.txt");
    // "blocker" is a plain file, so no folder can be created below it.
    request->dataPath(_folder / "blocker/cache/");
    KfTest::LogCapture log;
    const Outcome outcome = Run(*request);
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.successes, 0);
    // ERROR and not FAILED: a folder that cannot be made would fail again on each try. The one hit
    // below shows that the retries left at their default were not used.
    EXPECT_EQ(request->_pCurrentStatus(), DownloadStatus::ERROR);
    EXPECT_TRUE(request->_pHasEncounteredFatalError());
    EXPECT_EQ(_server.Hits("/fresh.txt"), 1);
    EXPECT_EQ(log.Count("Failed to Create directory"), 1) << log.Dump();
}

TEST_F(DownloadRequestTest, LocalOnlyReadsShippedCopiesAndNeverTheNetwork)
{
    DownloadRequest_LocalOnly nothing;
    nothing.requestUrl(_server.Url("/fresh.txt"));
    nothing.doDebug = true;
    KfTest::LogCapture log;
    EXPECT_EQ(Run(nothing).failures, 1);
    EXPECT_EQ(log.Count("DownloadRequest: Unable to download local file."), 1) << log.Dump();
    EXPECT_EQ(_server.Hits("/fresh.txt"), 0);

    DownloadRequest_LocalOnly shipped;
    shipped.requestUrl(_server.Url("/fresh.txt"));
    // The shipped file must have the name that the request derives from its address, so requestUrl
    // has to be set before _pFileName is read.
    ASSERT_TRUE(Files::WriteText(Orvel::Paths::Join(Orvel::Paths::StreamingAssets(), shipped._pFileName()),
                                 "shipped"));
    EXPECT_EQ(Run(shipped).successes, 1);
    EXPECT_EQ(shipped._pDownloadLocation(), DownloadLocation::LOCAL_STREAMING);
    EXPECT_EQ(shipped._pResponseString(), "shipped");
    EXPECT_EQ(_server.Hits("/fresh.txt"), 0);
    // A shipped copy is read where it lies and is not copied into the data folder.
    EXPECT_EQ(CacheFiles(), 0u);

    DownloadRequest refused;
    refused.requestUrl("ftp://127.0.0.1/x.txt");
    // With the local lookup off, the address alone decides the result.
    refused.doLocalDownload = false;
    EXPECT_EQ(Run(refused).failures, 1);
    EXPECT_EQ(refused._pNumAttempts(), 0) << "a refused address is not retried";
}

TEST_F(DownloadRequestTest, ALocalOnlyRequestForAFileUrlReadsThatFile)
{
    ASSERT_TRUE(
        Files::WriteText(_folder / "bundles/level.assetbundle", R"({"scenes": {"level": {"objects": []}}})"));
    ASSERT_TRUE(Files::WriteText(_folder / "bundles/broken.assetbundle", "not a bundle"));
    struct Case
    {
        const char* file;
        bool succeeds;
    };
    // A readable bundle, a file that is there but does not parse, and no file at all. The last two
    // both end as FAILED and not as ERROR.
    for (const Case& c : std::vector<Case>{{"bundles/level.assetbundle", true},
                                           {"bundles/broken.assetbundle", false},
                                           {"bundles/missing.assetbundle", false}})
    {
        DownloadRequest_LocalOnly request;
        request.maxAttempts = 0;
        request.SetAssetType(EDownloadAssetType::ASSET_BUNDLE);
        request.requestUrl(Orvel::LocalUrl::FromPath(_folder / c.file));
        const Outcome outcome = Run(request);
        EXPECT_EQ(outcome.successes, c.succeeds ? 1 : 0) << c.file;
        EXPECT_EQ(outcome.failures, c.succeeds ? 0 : 1) << c.file;
        EXPECT_EQ(request._pCurrentStatus(), c.succeeds ? DownloadStatus::SUCCEEDED : DownloadStatus::FAILED);
        // The bundle pointer is null after a failure, so a caller can test it before use.
        EXPECT_EQ(request._pAssetBundle() != nullptr, c.succeeds) << c.file;
    }
    EXPECT_EQ(CacheFiles(), 0u);
}

TEST_F(DownloadRequestTest, AFailedExternalVerificationDeletesTheCopy)
{
    auto request = Make("/fresh.txt");
    request->maxAttempts = 0;
    int failures = 0;
    request->onFailCallback.Add([&](DownloadRequest&) { ++failures; });
    // The copy is rejected from inside the success callback, so one download raises a success and
    // then a failure. The loop below therefore waits for the failure and not for the first result,
    // as Run does.
    request->onSuccessCallBack.Add([&](DownloadRequest& r) { r.FailedExternalVarification(); });
    request->download();
    // 2000 passes of at least 2 ms give the transfer four seconds or more of real time before the
    // test gives up.
    for (int i = 0; i < 2000 && failures == 0; ++i)
    {
        Step(1, 0.02f);
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(CacheFiles(), 0u) << "a rejected copy is not served next time";
}
} // namespace

/*
 * Covers two loaders: one fills a static set of named JSON tables from device, shipped or built-in
 * text, the other fetches a single text from a file or web address and passes it to a callback.
 * The table tests load a scene with the start-up sequencer and one or more loaders, step frames
 * until they are ready and then look the tables up by name. File reads and transfers finish off
 * the main thread, so the waiting loops both step and sleep. Tables and configured paths are
 * static, so the fixture resets them before and after each test.
 */
#include "startup/JsonLoader.h"
#include "engine/platform/Paths.h"
#include "startup/TextLoaderBehaviour.h"
#include "tests/startup/StartupFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace startup_test
{
namespace
{
// One scene object without surrounding brackets, ready to be the first element of an object list.
const char* FACADE = R"({"name":"StartUp","components":[{"type":"InitialisationFacade"}]})";

class JsonLoaderTest : public StartupFixture
{
protected:
    JsonLoaderTest()
    {
        // Loaded tables outlive the scene, and a name that is already loaded keeps its first copy,
        // so leftovers would change the result of the next test.
        JsonLoader::DisposeAll();
        // Device files come from a temporary folder and shipped files from the fixture's asset
        // folder, so a test controls both sources.
        Orvel::Paths::Configure({_device.Path(), _assets.string(), ""});
    }
    ~JsonLoaderTest() override
    {
        JsonLoader::DisposeAll();
        Orvel::Paths::Configure({});
    }

    /// A scene with the sequencer and one loader per entry of `loaders` (name, JSON of its fields).
    void LoadLoaders(const std::vector<std::pair<std::string, std::string>>& loaders)
    {
        // The sequencer always comes first, which is why each loader can be appended with a
        // leading comma.
        std::string objects = FACADE;
        for (const auto& [name, fields] : loaders)
            objects += R"(,{"name":")" + name + R"(","components":[{"type":"JsonLoader",)" + fields + "}]}";
        Load(R"({"objects":[)" + objects + "]}");
    }
    JsonLoader* Loader(const std::string& name)
    {
        Orvel::GameObject* object = scene().Find(name);
        return object ? object->GetComponent<JsonLoader>() : nullptr;
    }
    void WriteDevice(const std::string& name, const std::string& text)
    {
        std::ofstream(_device / (name + ".txt")) << text;
    }
    /// Runs frames (the file reads finish on the transfer thread) until the condition holds.
    bool RunUntil(const std::function<bool()>& done)
    {
        // Bounded to 2000 frames, so a loader that never finishes fails the test instead of
        // hanging it.
        for (int i = 0; i < 2000 && !done(); ++i)
        {
            Step(1);
            if (!done())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Tells which source a table came from by its "from" member. A missing table and a table
    // without that member both give "none"; a member that is not a string would throw.
    static std::string From(const std::string& table)
    {
        const nlohmann::json* tree = JsonLoader::data(table);
        return tree && tree->contains("from") ? (*tree)["from"].get<std::string>() : "none";
    }

    KfTest::TempFolder _device;
};

TEST_F(JsonLoaderTest, EachTableComesFromTheFirstUsableSource)
{
    // NONE means there is no file at all, while EMPTY is a file with no text in it; the loader has
    // to pass over both but reports them differently.
    enum class Copy
    {
        NONE,
        VALID,
        CORRUPT,
        EMPTY,
    };
    struct Case
    {
        const char* label;
        Copy device;
        Copy shipped;
        // The expected "from" value, which names the source that won.
        const char* used;
        const char* logLine; // nullptr: no warning or error
    };
    // The order under test is device, then shipped, then built-in. For example, a corrupt device
    // copy with a valid shipped one gives "shipped" and one log line about the device copy.
    const Case cases[] = {
        {"shipped only", Copy::NONE, Copy::VALID, "shipped", nullptr},
        {"device first", Copy::VALID, Copy::VALID, "device", nullptr},
        {"corrupt device copy", Copy::CORRUPT, Copy::VALID, "shipped",
         "The device copy of Json [config/tunables] cannot be used"},
        {"empty device copy", Copy::EMPTY, Copy::VALID, "shipped",
         "The device copy of Json [config/tunables] cannot be used (it is empty)"},
        {"nothing on disk", Copy::NONE, Copy::NONE, "builtin",
         "Failed to find local copy of Json [config/tunables]"},
        {"corrupt device, no shipped", Copy::CORRUPT, Copy::NONE, "builtin",
         "Failed to find local copy of Json [config/tunables]"},
        {"corrupt shipped copy", Copy::NONE, Copy::CORRUPT, "builtin",
         "The shipped copy of Json [config/tunables] cannot be used"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Every case uses the same table name, so the table of the previous case must go first or
        // it would be kept.
        JsonLoader::DisposeAll();
        std::filesystem::remove(_device / "tunables.txt");
        // Removes the shipped file of the previous case; removing a file that does not exist is
        // not an error.
        std::filesystem::remove(_assets / "config/tunables.txt");
        // VALID gives {"from":"device"} or {"from":"shipped"}, CORRUPT stops in the middle of a
        // string so that it cannot be parsed, and EMPTY gives no text.
        const auto text = [](Copy copy, const char* from) -> std::string
        {
            if (copy == Copy::VALID)
                return std::string(R"({"from":")") + from + R"("})";
            return copy == Copy::CORRUPT ? R"({"from":"cut sh)" : "";
        };
        if (c.device != Copy::NONE)
        {
            std::filesystem::create_directories(_device / "config");
            std::ofstream(_device / "config/tunables.txt") << text(c.device, "device");
        }
        if (c.shipped != Copy::NONE)
            Write("config/tunables.txt", text(c.shipped, "shipped"));

        KfTest::LogCapture log;
        // The label is part of the object name, so the lookup finds the loader of this case. The
        // built-in text is always present as the last resort.
        LoadLoaders({{"Config" + std::string(c.label),
                      R"("json":[{"name":"config/tunables","text":{"from":"builtin"}}])"}});
        JsonLoader* loader = Loader("Config" + std::string(c.label));
        ASSERT_TRUE(RunUntil([&] { return loader->Ready(); }));
        EXPECT_EQ(loader->_pInitialisationState(), InitialisationState::FINISHED);
        EXPECT_EQ(From("config/tunables"), c.used);
        // The first attempt goes to the device path whenever a device file exists, even a corrupt
        // or empty one. With no device file it goes to the shipped path, even when nothing is
        // there either.
        const std::string firstLocation = c.device == Copy::NONE ? JsonLoader::ShippedPath("config/tunables")
                                                                 : JsonLoader::DevicePath("config/tunables");
        EXPECT_EQ(log.Count("[JsonLoader] Loading JSON [config/tunables] from File [" + firstLocation + "]"),
                  1)
            << log.Dump();
        if (c.logLine)
            EXPECT_EQ(log.Count(c.logLine), 1) << log.Dump();
        else
            EXPECT_EQ(log.Count(Orvel::LogType::Warning) + log.Count(Orvel::LogType::Error), 0) << log.Dump();
        // The device folder is cleared here so that the next case does not start with this case's
        // copy.
        std::filesystem::remove_all(_device / "config");
        // Destroy takes effect with the frame, so one is run before the next case loads its
        // objects.
        scene().Destroy(&loader->gameObject());
        Step(1);
    }
}

TEST_F(JsonLoaderTest, AsynchronousModeParsesWithinTheBudgetEachFrame)
{
    for (const char* name : {"a", "b", "c"})
        Write(std::string(name) + ".txt", std::string(R"({"from":")") + name + R"("})");
    // The null entry must be passed over without using up a frame: three real tables still take
    // exactly three frames below.
    LoadLoaders(
        {{"Config", R"("_isAsyncAddJson":true,"json":[{"name":"a"},null,{"name":"b"},{"name":"c"}])"}});
    JsonLoader* loader = Loader("Config");
    double now = 0.0;
    // The fake clock advances on each reading rather than with real time, which makes the number
    // of parses per frame the same on any machine.
    loader->SetClock([&now] { return now += 0.006; }); // each reading of the clock: 6 ms later
    // Stops once the reads are over but before any parsing, so the count starts from zero.
    ASSERT_TRUE(RunUntil([&] { return loader->_pStage() == JsonLoader::EStage::ASYNC_ADD; }));

    KfTest::LogCapture log;
    const auto loaded = [&]
    {
        int count = 0;
        for (const char* name : {"a", "b", "c"})
            count += JsonLoader::data(name) != nullptr ? 1 : 0;
        return count;
    };
    EXPECT_EQ(loaded(), 0);
    // One table is added per frame, so the count equals the frame number: 1, 2, 3. Ready is
    // checked before each step, since it may turn true only after the third.
    for (int frame = 1; frame <= 3; ++frame)
    {
        EXPECT_FALSE(loader->Ready());
        Step(1); // the first parse of a frame always runs; the second would start after 12 ms
        EXPECT_EQ(loaded(), frame);
    }
    EXPECT_TRUE(loader->Ready());
    EXPECT_EQ(loader->_pInitialisationState(), InitialisationState::FINISHED);
    EXPECT_EQ(From("b"), "b");
}

TEST_F(JsonLoaderTest, EmptyListFinishesAtOnce)
{
    LoadLoaders({{"Config", R"("json":[])"}});
    // A single frame is enough because there is no file to wait for.
    Step(1);
    EXPECT_TRUE(Loader("Config")->Ready());
    EXPECT_EQ(Loader("Config")->_pInitialisationState(), InitialisationState::FINISHED);
    EXPECT_EQ(JsonLoader::data("anything"), nullptr); // no table yet: none, and nothing logged
}

TEST_F(JsonLoaderTest, SecondLoaderOfTheSameNameKeepsTheFirstTable)
{
    KfTest::LogCapture log;
    // The dependency makes Second wait for First, so which copy arrives first does not depend on
    // how fast the reads finish.
    LoadLoaders({{"First", R"("json":[{"name":"t","text":{"from":"first"}}])"},
                 {"Second", R"("_initDepends":["First"],"json":[{"name":"t","text":{"from":"second"}}])"}});
    ASSERT_TRUE(RunUntil([&] { return Loader("Second")->Ready(); }));
    EXPECT_EQ(From("t"), "first");
    EXPECT_EQ(log.Count("[JsonLoader] Data 't' is already loaded; the first copy is kept"), 1) << log.Dump();

    EXPECT_EQ(JsonLoader::data("missing"), nullptr);
    // Unlike the lookup with no tables at all, an unknown name is logged once at least one table
    // is loaded.
    EXPECT_EQ(log.Count("[JsonLoader] Data 'missing' not found"), 1);
    JsonLoader::Dispose("t");
    EXPECT_EQ(JsonLoader::data("t"), nullptr);
}

TEST_F(JsonLoaderTest, BuiltInTextThatGivesNoTreeIsStoredAsNone)
{
    KfTest::LogCapture log;
    // The built-in text is an array, which yields no tree. The name is still registered, so the
    // lookup gives null without the "not found" message.
    LoadLoaders({{"Config", R"("json":[{"name":"plain","text":[1,2,3]}])"}});
    ASSERT_TRUE(RunUntil([&] { return Loader("Config")->Ready(); }));
    EXPECT_EQ(JsonLoader::data("plain"), nullptr);
    EXPECT_EQ(log.Count("not found"), 0) << log.Dump();
}

// Adds nothing to the base fixture; it only gives the text loader tests a suite of their own,
// without the table and path set-up.
class TextLoaderTest : public StartupFixture
{
};

TEST_F(TextLoaderTest, ReadsPlainPathsAsFilesOneAtATime)
{
    KfTest::TempFolder folder;
    std::ofstream(folder / "hello.txt") << "hello";
    auto* loader = scene().CreateObject("Loader")->AddComponent<TextLoaderBehaviour>();
    KfTest::LogCapture log;
    std::vector<std::string> results;
    // Joins the text with the first extra argument, so each result shows which request it answers.
    // The cast needs exactly a std::string, so the calls pass one rather than a bare literal.
    const auto record = [&](const std::string& text, const TextLoaderBehaviour::Args& args)
    { results.push_back(text + "|" + std::any_cast<std::string>(args.at(0))); };

    loader->LoadText(folder / "hello.txt", record, {std::string("first")});
    // Refused because the first load is still running. The request is dropped, not queued, so
    // "second" never appears in the results.
    loader->LoadText(folder / "other.txt", record, {std::string("second")});
    EXPECT_EQ(log.Count("Cannot load '" + (folder / "other.txt") + "' as still loading '" +
                        (folder / "hello.txt") + "'"),
              1)
        << log.Dump();
    for (int i = 0; i < 2000 && loader->_pIsLoading(); ++i)
    {
        Step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The loader is idle again, so this request is accepted and gets as far as the failed read.
    loader->LoadText(folder / "missing.txt", record, {std::string("third")});
    for (int i = 0; i < 2000 && loader->_pIsLoading(); ++i)
    {
        Step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A failed read still calls back, with empty text, hence "|third".
    EXPECT_EQ(results, (std::vector<std::string>{"hello|first", "|third"}));
    EXPECT_EQ(log.Count("[TextLoaderBehaviour] Cannot read '" + (folder / "missing.txt") + "'"), 1)
        << log.Dump();

    // With no path or no callback there is nothing to do, and the loader must not be left in the
    // loading state.
    loader->LoadText("", record);
    loader->LoadText(folder / "hello.txt", nullptr);
    EXPECT_FALSE(loader->_pIsLoading());
}

TEST_F(TextLoaderTest, FetchesRemoteTextsThroughTheTransferFacility)
{
    httplib::Server server;
    server.Get("/table.txt", [](const httplib::Request&, httplib::Response& res)
               { res.set_content(R"({"from":"server"})", "text/plain"); });
    // Each connection serves one request, so no idle connection lingers when the server is
    // stopped.
    server.set_keep_alive_max_count(1);
    // Binding to any free port comes before the thread starts, so the port is known here and
    // cannot clash with another process.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    // The first request must not be sent before the server is running; the wait is bounded like
    // the others.
    for (int i = 0; i < 2000 && !server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    auto* loader = scene().CreateObject("Loader")->AddComponent<TextLoaderBehaviour>();
    KfTest::LogCapture log;
    std::vector<std::string> results;
    const auto record = [&](const std::string& text, const TextLoaderBehaviour::Args&)
    { results.push_back(text); };
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    // The second path has no route, so the server answers with an error status and the callback
    // gets empty text.
    for (const std::string path : {"/table.txt", "/missing.txt"})
    {
        loader->LoadText(base + path, record);
        for (int i = 0; i < 5000 && loader->_pIsLoading(); ++i)
        {
            Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // The thread is blocked in the listen call until the server stops, so joining first would
    // never return.
    server.stop();
    thread.join();
    EXPECT_EQ(results, (std::vector<std::string>{R"({"from":"server"})", ""}));
    EXPECT_EQ(log.Count("[TextLoaderBehaviour] Cannot read '" + base + "/missing.txt'"), 1) << log.Dump();
}

} // namespace
} // namespace startup_test

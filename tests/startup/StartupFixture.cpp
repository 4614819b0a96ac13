/*
 * Gives each start-up test clean global state and its own assets folder, and implements the
 * scripted service the tests observe. The constructor resets the start-up singletons and caches,
 * then redirects the asset root; the destructor restores the root and deletes the folder. Services
 * append to one process-wide trace as they start and finish, so tests can compare the order of
 * events.
 */
#include "tests/startup/StartupFixture.h"

#include "startup/DataAsset.h"
#include "startup/KorvaDataAssetReference.h"
#include "startup/RunFromMain.h"

#include <fstream>

namespace startup_test
{

std::vector<std::string>& Trace()
{
    static std::vector<std::string> trace;
    return trace;
}

// Gives the first match. A missing entry yields -1, which sorts before every real index, so an
// ordering check should also rule out -1.
int TraceIndex(const std::string& entry)
{
    const auto& trace = Trace();
    for (std::size_t i = 0; i < trace.size(); ++i)
    {
        if (trace[i] == entry)
            return static_cast<int>(i);
    }
    return -1;
}

// Only the script is exposed to scene JSON; startCalls and updates are results and stay out.
ORVEL_REGISTER_TYPE(TestService, InitialisationObject)
{
    type.Field("work", &TestService::work)
        .Field("refusals", &TestService::refusals)
        .Field("finishAtStart", &TestService::finishAtStart);
}

void TestService::startInitialising()
{
    ++startCalls;
    // A refusal leaves the state and the trace untouched. With refusals = 2, the third call is the
    // first to start.
    if (refusals > 0)
    {
        --refusals;
        return;
    }
    Trace().push_back("start " + _pName());
    if (finishAtStart)
    {
        Trace().push_back("done " + _pName());
        _currentState = InitialisationState::FINISHED;
        return;
    }
    _currentState = InitialisationState::INITIALISING;
}

InitialisationState TestService::updateInitialisation()
{
    ++updates;
    // The counter has already risen, so work = 3 finishes on the third update, and both 0 and 1
    // finish on the first.
    if (work < 0 || updates < work)
        return InitialisationState::INITIALISING;
    Trace().push_back("done " + _pName());
    return InitialisationState::FINISHED;
}

namespace
{
void ResetStartup()
{
    InitialisationFacade::ResetForNewRun();
    KorvaDataAssetReference::ResetForNewRun();
    KorvaDataAssetReference::ClearCache();
    RunFromMain::ResetForNewRun();
    DataAsset::ClearCache();
    Orvel::TemplateAsset::ClearCache();
    Trace().clear();
}
} // namespace

StartupFixture::StartupFixture()
{
    ResetStartup();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "_" + test->name();
    // Parameterised tests have slashes in their names, which would otherwise nest folders.
    for (char& c : name)
        c = (c == '/' ? '_' : c);
    _assets = std::filesystem::temp_directory_path() / ("kf_startup_" + name);
    // Clears what an interrupted earlier run may have left under the same name.
    std::filesystem::remove_all(_assets);
    std::filesystem::create_directories(_assets / "resources");
    _previousRoot = Orvel::AssetPaths::Root();
    Orvel::AssetPaths::SetRoot(_assets.string());
}

StartupFixture::~StartupFixture()
{
    Orvel::AssetPaths::SetRoot(_previousRoot);
    std::filesystem::remove_all(_assets);
}

void StartupFixture::Load(const std::string& json)
{
    // Parsing without exceptions turns malformed text into a discarded value, reported below with
    // the text itself.
    const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << json;
    // Additive, so repeated loads in one test build up a scene. A failed assertion leaves only
    // this function, and the caller carries on.
    ASSERT_TRUE(scene().LoadJson(parsed, "test.json", Orvel::LoadMode::Additive));
}

void StartupFixture::Write(const std::string& assetPath, const std::string& text)
{
    const auto full = _assets / assetPath;
    std::filesystem::create_directories(full.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    std::ofstream(full) << text;
}

TestService* StartupFixture::Service(const std::string& objectPath)
{
    Orvel::GameObject* object = scene().Find(objectPath);
    return object ? object->GetComponent<TestService>() : nullptr;
}

// Call once, before start-up finishes: each call adds another handler, and a second would count
// every finish twice.
void StartupFixture::CountFinished()
{
    Facade()->_pOnFinished().Add([this] { ++_finished; });
}

} // namespace startup_test

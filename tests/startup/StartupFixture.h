#pragma once
// A running engine with a private assets folder and fresh start-up singletons, plus a scriptable
// initialisation object whose progress is traced, for the start-up tests.

#include "engine/assets/AssetPaths.h"
#include "engine/assets/Template.h"
#include "startup/InitialisationFacade.h"
#include "startup/InitialisationObject.h"
#include "tests/support/EngineFixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace startup_test
{
/// Events of the test services, in order: "start X", "done X".
std::vector<std::string>& Trace();
int TraceIndex(const std::string& entry);

// Starts after `refusals` refused attempts (at once and finished when `finishAtStart`), then finishes after
// `work` updates (never when negative).
class TestService : public InitialisationObject
{
    ORVEL_REFLECT(TestService)

public:
    int work = 1;
    int refusals = 0;
    bool finishAtStart = false;
    int startCalls = 0;
    int updates = 0;

protected:
    void startInitialising() override;
    InitialisationState updateInitialisation() override;
};

class StartupFixture : public KfTest::EngineFixture
{
protected:
    StartupFixture();
    ~StartupFixture() override;

    /// Loads scene JSON (text) into the scene; fails the test when it does not load.
    void Load(const std::string& json);
    /// Writes a file below the private assets folder.
    void Write(const std::string& assetPath, const std::string& text);
    TestService* Service(const std::string& objectPath);
    InitialisationFacade* Facade() { return InitialisationFacade::_pInstance(); }
    /// Subscribes a counter to the facade's end-of-start-up event.
    void CountFinished();

    std::filesystem::path _assets;
    std::string _previousRoot;
    int _finished = 0;
};
} // namespace startup_test

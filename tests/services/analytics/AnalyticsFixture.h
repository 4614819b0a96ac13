#pragma once
// A running engine whose analytics files (outbox, offline event log, service keys) live in a private
// folder, a scriptable back-end, and helpers to load a facade from scene JSON and drive its start-up
// frame by frame as the sequencer would.

#include "services/analytics/AnalyticsFacade.h"
#include "services/analytics/AnalyticsKeys.h"
#include "services/analytics/AnalyticsOutbox.h"
#include "services/analytics/IAnalyticsSystem.h"

#include "engine/platform/Paths.h"
#include "engine/sdk/OfflineEventLog.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include <string>
#include <vector>

namespace AnalyticsTest
{
using KorvaEngine::Analytics::AnalyticsData;
using KorvaEngine::Analytics::AnalyticsFacade;
using KorvaEngine::Analytics::EGlobalDataHandling;

/// A back-end that does what its fields say and records what it is given.
class TestAnalyticsSystem : public Orvel::Behaviour, public KorvaEngine::Analytics::IAnalyticsSystem
{
    ORVEL_REFLECT(TestAnalyticsSystem)

public:
    struct Received
    {
        std::string eventId;
        AnalyticsData data;
    };

    EGlobalDataHandling _pGlobalDataHandling() const override
    {
        return static_cast<EGlobalDataHandling>(handling);
    }
    bool Initialise(DOnComplete onComplete) override
    {
        if (initMode == "refuse")
            return false;
        if (initMode == "sync")
            onComplete();
        if (initMode == "twice")
        {
            onComplete();
            onComplete();
        }
        if (initMode == "frame")
            _pending = std::move(onComplete);
        _framesSinceInit = 0;
        return true;
    }
    void SetGlobalData(const std::string& key, const AnalyticsData& value) override
    {
        setOne.push_back({key, value});
    }
    void SetAllGlobalData(const AnalyticsData& dict) override { setAll.push_back(dict); }
    bool CustomEvent(const std::string& eventId, const AnalyticsData& eventData) override
    {
        received.push_back({eventId, eventData});
        return accept;
    }
    std::string_view _pSystemName() const override { return systemName; }
    bool _pCanFailToDeliver() const override { return canFail; }
    void OnFrameStep() override
    {
        if (_pending && ++_framesSinceInit == initFrame)
        {
            auto done = std::move(_pending);
            _pending = nullptr;
            done();
        }
    }

    int handling = 0;
    std::string initMode = "sync"; // refuse, sync, frame (at initFrame), never, twice
    int initFrame = 1;
    bool accept = true;
    bool canFail = false;
    std::string systemName = "TestAnalyticsSystem";
    std::vector<Received> received;
    std::vector<std::pair<std::string, AnalyticsData>> setOne;
    std::vector<AnalyticsData> setAll;

private:
    DOnComplete _pending;
    int _framesSinceInit = 0;
};

class AnalyticsFixture : public KfTest::EngineFixture
{
protected:
    AnalyticsFixture()
    {
        KorvaEngine::Analytics::AnalyticsOutbox::Shared().SetFilePath(_folder.Path() + "/outbox.json");
        KorvaEngine::Analytics::AnalyticsKeys::SetFilePath(_folder.Path() + "/service_keys.json");
        _previousLog = Orvel::OfflineEventLog::Shared().FilePath();
        Orvel::OfflineEventLog::Shared().SetFilePath(_folder.Path() + "/analytics.jsonl");
        AnalyticsFacade::ClearQueue();
        _previousMaxDelta = Orvel::Time::maximumDeltaTime();
        Orvel::Time::SetMaximumDeltaTime(0.25f); // frames of 0.2 s are not cut
    }
    ~AnalyticsFixture() override
    {
        Orvel::Time::SetMaximumDeltaTime(_previousMaxDelta);
        AnalyticsFacade::ClearQueue();
        KorvaEngine::Analytics::AnalyticsOutbox::Shared().SetFilePath("-");
        KorvaEngine::Analytics::AnalyticsKeys::SetFilePath({});
        Orvel::OfflineEventLog::Shared().SetFilePath(_previousLog);
    }

    /// Loads a facade named "Analytics" whose children are the given back-ends (name -> component JSON);
    /// `main` lists the children that receive custom events.
    AnalyticsFacade* LoadFacade(const std::vector<std::pair<std::string, nlohmann::json>>& systems,
                                const std::vector<std::string>& main, float spacing = 0.5f)
    {
        nlohmann::json children = nlohmann::json::array();
        for (const auto& [name, component] : systems)
            children.push_back({{"name", name}, {"components", {component}}});
        nlohmann::json mainPaths = nlohmann::json::array();
        for (const auto& name : main)
            mainPaths.push_back("Analytics/" + name);
        const nlohmann::json scene = {{"objects",
                                       {{{"name", "Analytics"},
                                         {"components",
                                          {{{"type", "AnalyticsFacade"},
                                            {"_mainEventSystems", mainPaths},
                                            {"_queuedEventSpacingSecs", spacing}}}},
                                         {"children", children}}}}};
        EXPECT_TRUE(this->scene().LoadJson(scene, "analytics.json", Orvel::LoadMode::Additive));
        return AnalyticsFacade::_pInstance();
    }

    TestAnalyticsSystem* System(const std::string& name)
    {
        return scene().Find("Analytics/" + name)->GetComponent<TestAnalyticsSystem>();
    }

    /// One frame of dt, then the sequencer's update of the facade; the facade's state after it.
    InitialisationState Frame(AnalyticsFacade& facade, float dt = 0.2f)
    {
        Step(1, dt);
        return facade.OnUpdateInitialising();
    }

    /// Starts the facade and runs frames until it has finished (at most `frames`); true when it did.
    bool StartAndFinish(AnalyticsFacade& facade, int frames = 50)
    {
        facade.OnStartInitialising();
        for (int i = 0; i < frames && !facade._pIsInitialized(); ++i)
            Frame(facade);
        return facade._pIsInitialized();
    }

    std::vector<nlohmann::json> EventLogLines() const
    {
        std::vector<nlohmann::json> lines;
        std::ifstream in(_folder.Path() + "/analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    KfTest::TempFolder _folder;
    std::string _previousLog;
    float _previousMaxDelta = 0.1f;
};

inline nlohmann::json Backend(const nlohmann::json& fields = nlohmann::json::object())
{
    nlohmann::json component = {{"type", "TestAnalyticsSystem"}};
    component.update(fields);
    return component;
}
} // namespace AnalyticsTest

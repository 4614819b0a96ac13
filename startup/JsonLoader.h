#pragma once
// Loads the named JSON configuration tables at start-up, as an initialisation object. For each table it
// reads the device copy (<persistent data>/<name>.txt) when there is one that reads as JSON, else the
// shipped copy (<streaming assets>/<name>.txt), else the text built in under that name. One text is
// fetched at a time; the parsed tables are kept in a static table by name until released. In the
// asynchronous mode the texts are parsed over several frames, 0.01 s of real time per frame.
// Main thread only.

#include "core/action_queue/ActionQueue.h"
#include "startup/InitialisationObject.h"
#include "startup/TextLoaderBehaviour.h"
#include "startup/TextResource.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class JsonLoader : public InitialisationObject
{
    ORVEL_REFLECT(JsonLoader)

public:
    using Json = nlohmann::json;

    // `NULL` cannot name a member in C++ (it is a macro), so the first stage is NULL_STAGE.
    enum class EStage
    {
        NULL_STAGE = 0,
        LOAD = 1,
        ASYNC_ADD = 2,
        READY = 3,
    };

    static constexpr const char* LOG_TAG = "[JsonLoader] ";
    /// Seconds of real time spent parsing per frame in the asynchronous mode.
    static constexpr double MAX_ASYNC_ADD_JSON_ACTION_TIME = 0.01;

    /* TABLES */

    /// The table's value tree; none when it is not loaded (an error line when other tables are) or when
    /// its text gave no tree.
    static const Json* data(const std::string& name);
    /// Releases one table.
    static void Dispose(const std::string& name);
    /// Releases every table.
    static void DisposeAll();
    /// Where the shipped and the device copy of a table are read from.
    static std::string ShippedPath(const std::string& name);
    static std::string DevicePath(const std::string& name);

    /* PROGRESS */

    bool Ready() const { return _stage == EStage::READY; }
    EStage _pStage() const { return _stage; }
    /// Finishes at once.
    void EndInitialization();
    /// Every table has been requested: parses what is queued (asynchronous mode) or finishes.
    void LoadComplete();
    /// The real-time clock in seconds used for the parsing budget (tests give a fake one).
    void SetClock(std::function<double()> clock) { _clock = std::move(clock); }

    // Hooks, called by the engine only.
    void OnCreated() override;

protected:
    void startInitialising() override;
    InitialisationState updateInitialisation() override;

    // Scene-editor values: the tables in order (entries that are null are skipped), and the mode.
    std::vector<std::shared_ptr<TextResource>> json;
    bool _isAsyncAddJson = false;

private:
    void LoadNextJson();
    void FetchCurrent();
    void OnTextLoaded(const std::string& text, const TextLoaderBehaviour::Args& args);
    void AddBuiltInJson(const std::string& name);
    void AddJson(const std::string& name, const std::string& text);
    static void StoreJson(const std::string& name, const std::string& text);
    TextLoaderBehaviour* Loader();

    EStage _stage = EStage::NULL_STAGE;
    int _loadIndex = 0;
    std::unique_ptr<KorvaEngine::ActionQueue> _asyncAddJsonActions;
    std::function<double()> _clock;
    // The table being fetched, and whether its device copy is the one being read.
    std::string _currentName;
    bool _readingDeviceCopy = false;
    int _fetchesStarted = 0;
    int _fetchesAnswered = 0;

    static inline std::unique_ptr<std::map<std::string, Json>> _d;
};

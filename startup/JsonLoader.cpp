/*
 * Works through the configured list one table at a time, trying up to three sources for each, and
 * stores the parsed trees in a static map. LoadNextJson picks a table, FetchCurrent requests its
 * text, and OnTextLoaded either retries from the next source or stores the text and moves on. When
 * the list runs out, LoadComplete finishes, or leaves the queued parsing to updateInitialisation.
 * Callbacks may arrive inside the call that starts a fetch, so indexes and stages are set before
 * fetching.
 */
#include "startup/JsonLoader.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "startup/JsonMapperLite.h"
#include "startup/JsonTokenReader.h"

#include <chrono>

ORVEL_REGISTER_TYPE(JsonLoader, InitialisationObject)
{
    type.Field("json", &JsonLoader::json).Field("_isAsyncAddJson", &JsonLoader::_isAsyncAddJson);
}

namespace
{
// steady_clock does not jump when the wall clock is changed, so the per-frame parsing budget stays
// true.
double RealTimeSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

/* TABLES */

const JsonLoader::Json* JsonLoader::data(const std::string& name)
{
    if (!_d)
        return nullptr;
    const auto it = _d->find(name);
    if (it == _d->end())
    {
        Orvel::LogError(std::string(LOG_TAG) + "Data '" + name + "' not found");
        return nullptr;
    }
    return it->second.is_null() ? nullptr : &it->second;
}

void JsonLoader::Dispose(const std::string& name)
{
    if (_d)
        _d->erase(name);
}

// Drops the map itself, so later lookups return null quietly; after Dispose of one table, a lookup
// of it logs an error.
void JsonLoader::DisposeAll()
{
    _d.reset();
}

std::string JsonLoader::ShippedPath(const std::string& name)
{
    return Orvel::Paths::StreamingAssets() + "/" + name + ".txt";
}

std::string JsonLoader::DevicePath(const std::string& name)
{
    return Orvel::Paths::PersistentData() + "/" + name + ".txt";
}

/* PROGRESS */

void JsonLoader::OnCreated()
{
    InitialisationObject::OnCreated();
    _asyncAddJsonActions =
        std::make_unique<KorvaEngine::ActionQueue>(gameObject().Name() + " - AddJson actions");
    _stage = EStage::NULL_STAGE;
}

void JsonLoader::startInitialising()
{
    // Stage and state are set before loading begins: with an empty list, LoadNextJson reaches
    // LoadComplete within this call, and setting them afterwards would undo its result.
    _stage = EStage::LOAD;
    _currentState = InitialisationState::INITIALISING;
    LoadNextJson();
}

InitialisationState JsonLoader::updateInitialisation()
{
    if (_stage == EStage::ASYNC_ADD)
    {
        if (_asyncAddJsonActions)
            _asyncAddJsonActions->DoActions(MAX_ASYNC_ADD_JSON_ACTION_TIME,
                                            _clock ? _clock : RealTimeSeconds);
        // Checked after the actions have run, so the frame that parses the last text also
        // finishes.
        if (!_asyncAddJsonActions || _asyncAddJsonActions->_pIsEmpty())
        {
            _stage = EStage::READY;
            _currentState = InitialisationState::FINISHED;
        }
    }
    return _currentState;
}

void JsonLoader::EndInitialization()
{
    _stage = EStage::READY;
    _currentState = InitialisationState::FINISHED;
}

void JsonLoader::LoadComplete()
{
    if (_isAsyncAddJson)
    {
        _stage = EStage::ASYNC_ADD;
        return;
    }
    EndInitialization();
}

/* LOADING */

void JsonLoader::LoadNextJson()
{
    const int count = static_cast<int>(json.size());
    // Null entries are passed over. For the list {A, null, B} the index goes 0, then 1 after A is
    // taken, then 2 past the null, and 3 after B, which ends the loading.
    while (_loadIndex < count && !json[static_cast<std::size_t>(_loadIndex)])
        ++_loadIndex;
    if (_loadIndex >= count)
    {
        LoadComplete();
        return;
    }
    if (!_d)
        _d = std::make_unique<std::map<std::string, Json>>();
    _currentName = json[static_cast<std::size_t>(_loadIndex)]->_name;
    // Advanced before the fetch, since an immediate answer re-enters this method and would
    // otherwise load the same table again.
    ++_loadIndex;
    _readingDeviceCopy = Orvel::Files::IsFile(DevicePath(_currentName));
    FetchCurrent();
}

void JsonLoader::FetchCurrent()
{
    const std::string location = _readingDeviceCopy ? DevicePath(_currentName) : ShippedPath(_currentName);
    Orvel::Log(std::string(LOG_TAG) + "Loading JSON [" + _currentName + "] from File [" + location + "]");
    TextLoaderBehaviour* loader = Loader();
    // Each fetch keeps its own number because an immediate answer can start further fetches before
    // LoadText returns. If fetch 1 is answered inside the call and starts fetch 2, then back here
    // the answered count is at least 1, so fetch 1 is not reported as failed.
    const int fetch = ++_fetchesStarted;
    loader->LoadText(location,
                     [this](const std::string& text, const TextLoaderBehaviour::Args& args)
                     {
                         ++_fetchesAnswered;
                         OnTextLoaded(text, args);
                     },
                     {_currentName});
    if (!loader->_pIsLoading() && _fetchesAnswered < fetch)
    {
        _fetchesAnswered = fetch;
        OnTextLoaded({}, {_currentName}); // the fetch could not start: as if nothing was read
    }
}

void JsonLoader::OnTextLoaded(const std::string& text, const TextLoaderBehaviour::Args& args)
{
    const std::string* argName = args.empty() ? nullptr : std::any_cast<std::string>(&args.front());
    const std::string name = argName ? *argName : _currentName;
    std::string reason;
    if (_readingDeviceCopy)
    {
        // A device copy that is empty, cut short or broken is treated as missing.
        if (text.empty())
            reason = "it is empty";
        else
            JsonTokenReader::Validate(text, &reason);
        // An empty reason is what marks the device copy as usable.
        if (!reason.empty())
        {
            Orvel::LogWarning(std::string(LOG_TAG) + "The device copy of Json [" + name +
                              "] cannot be used (" + reason + "); reading the shipped copy");
            _readingDeviceCopy = false;
            FetchCurrent();
            // The retry handles the same table and moves on by itself; falling through to
            // LoadNextJson would advance the list twice.
            return;
        }
        AddJson(name, text);
    }
    else if (text.empty())
    {
        Orvel::Log(std::string(LOG_TAG) + "Failed to find local copy of Json [" + name + "]");
        AddBuiltInJson(name);
    }
    else if (!JsonTokenReader::Validate(text, &reason))
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "The shipped copy of Json [" + name + "] cannot be used (" +
                          reason + "); using the built-in copy");
        AddBuiltInJson(name);
    }
    else
        AddJson(name, text);
    LoadNextJson();
}

// Every entry with this name is added, and StoreJson keeps the first. The text is not validated
// here; one that gives no tree ends up stored as null.
void JsonLoader::AddBuiltInJson(const std::string& name)
{
    for (const auto& entry : json)
    {
        if (entry && entry->_name == name)
            AddJson(name, entry->_text);
    }
}

void JsonLoader::AddJson(const std::string& name, const std::string& text)
{
    if (!_isAsyncAddJson)
    {
        StoreJson(name, text);
        return;
    }
    if (!_asyncAddJsonActions)
        _asyncAddJsonActions =
            std::make_unique<KorvaEngine::ActionQueue>(gameObject().Name() + " - AddJson actions");
    // The action runs in a later update, when the referenced strings may be gone, so it captures
    // copies. StoreJson is static, so no loader pointer is captured.
    _asyncAddJsonActions->AddAction([name, text] { StoreJson(name, text); }, {}, false, "AddJson " + name);
}

void JsonLoader::StoreJson(const std::string& name, const std::string& text)
{
    // Created here as well, because DisposeAll may have dropped the map while this text was
    // waiting in the queue.
    if (!_d)
        _d = std::make_unique<std::map<std::string, Json>>();
    // A name stored as null counts as loaded too, so a later text does not replace it. Checking
    // first also saves parsing a text that would be discarded.
    if (_d->count(name) != 0)
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "Data '" + name +
                          "' is already loaded; the first copy is kept");
        return;
    }
    std::optional<Json> tree = JsonMapperLite::LoadJson(text);
    (*_d)[name] = tree ? std::move(*tree) : Json(); // null: the text gave no tree
}

TextLoaderBehaviour* JsonLoader::Loader()
{
    if (auto* loader = gameObject().GetComponent<TextLoaderBehaviour>())
        return loader;
    return gameObject().AddComponent<TextLoaderBehaviour>();
}

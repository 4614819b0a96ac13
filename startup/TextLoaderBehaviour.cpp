/*
 * Carries one text request from LoadText to its callback. LoadText parks the location, callback
 * and arguments in the fields and starts Fetch, which turns the location into a URL, waits for a
 * file or an HTTP reply and then calls back. `_loading` guards those fields: another request is
 * refused until Fetch has cleared it.
 */
#include "startup/TextLoaderBehaviour.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Http.h"
#include "engine/platform/LocalUrl.h"

#include <filesystem>
#include <system_error>
#include <utility>

ORVEL_REGISTER_PLAIN_TYPE(TextLoaderBehaviour, Orvel::Behaviour);

std::string TextLoaderBehaviour::ToUrl(const std::string& location)
{
    if (Orvel::LocalUrl::IsLocal(location) || location.find("://") != std::string::npos)
        return location;
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(location, ec);
    // The error_code overload reports a file system error in `ec` instead of throwing; the
    // location then goes into the URL as given.
    return Orvel::LocalUrl::FromPath(ec ? location : absolute.string());
}

void TextLoaderBehaviour::LoadText(const std::string& location, OnTextLoadComplete callback, Args args)
{
    if (location.empty() || !callback)
        return;
    if (_loading)
    {
        Orvel::LogError("Cannot load '" + location + "' as still loading '" + _location + "'");
        return;
    }
    _location = location;
    _callback = std::move(callback);
    _args = std::move(args);
    _loading = true;
    // A zero result counts as a failed start only while `_loading` is still set. Once Fetch has
    // cleared it, the callback has already been taken out.
    if (StartRoutine(Fetch()) == 0 && _loading)
    {
        Orvel::LogError(std::string(LOG_TAG) + "Cannot load '" + location + "': the object '" +
                        gameObject().Name() + "' is not active");
        _loading = false;
        _callback = nullptr;
        _args.clear();
    }
}

Orvel::Routine TextLoaderBehaviour::Fetch()
{
    const std::string url = ToUrl(_location);
    std::string text;
    if (Orvel::LocalUrl::IsLocal(url))
    {
        // Local files are read as files, on the next frame (the transfer thread would only add frames).
        co_await Orvel::NextFrame{};
        std::string error;
        // Both steps report into the same `error`, so the warning names whichever failed.
        const std::optional<std::string> path = Orvel::LocalUrl::ToPath(url, &error);
        std::optional<std::string> read = path ? Orvel::Files::ReadText(*path, &error) : std::nullopt;
        if (read)
            text = std::move(*read);
        else
            Orvel::LogWarning(std::string(LOG_TAG) + "Cannot read '" + _location + "': " + error);
    }
    else
    {
        const std::shared_ptr<Orvel::HttpRequest> request = Orvel::Http::Get(url);
        // The condition holds a plain pointer: the request stays alive in this frame while it is waited for.
        const Orvel::HttpRequest* pending = request.get();
        co_await Orvel::WaitUntil{[pending] { return pending->IsDone(); }};
        if (request->Succeeded())
            text = request->Text();
        else
            Orvel::LogWarning(std::string(LOG_TAG) + "Cannot read '" + _location + "': " + request->Error());
    }
    // Cleared before the callback runs, or a LoadText call made from it would be refused.
    _loading = false;
    // Taken out first: the callback may start the next load.
    OnTextLoadComplete callback = std::move(_callback);
    Args args = std::move(_args);
    // A moved-from std::function has an unspecified content, so it is emptied explicitly.
    _callback = nullptr;
    _args.clear();
    callback(text, args);
}

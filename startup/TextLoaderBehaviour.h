#pragma once
// Fetches one text at a time across frames and hands it to a callback with the caller's arguments.
// Locations are URLs (http, https, file, jar) or plain file paths; local files are read directly on the next
// frame, remote ones through the engine's HTTP facility.

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Routine.h"

#include <any>
#include <functional>
#include <string>
#include <vector>

class TextLoaderBehaviour : public Orvel::Behaviour
{
public:
    using Args = std::vector<std::any>;
    /// Receives the loaded text (empty when the fetch failed) and the arguments given to LoadText.
    using OnTextLoadComplete = std::function<void(const std::string& text, const Args& args)>;

    static constexpr const char* LOG_TAG = "[TextLoaderBehaviour] ";

    /// Starts fetching location; callback runs on a later frame. An empty location or a missing callback
    /// does nothing; while a fetch is under way an error line is written and nothing else happens.
    void LoadText(const std::string& location, OnTextLoadComplete callback, Args args = {});
    bool _pIsLoading() const { return _loading; }
    const std::string& _pLocation() const { return _location; }

    /// The URL fetched for a location: URLs as they are, plain paths (made absolute) as file:// URLs.
    static std::string ToUrl(const std::string& location);

private:
    Orvel::Routine Fetch();

    bool _loading = false;
    std::string _location;
    OnTextLoadComplete _callback;
    Args _args;
};

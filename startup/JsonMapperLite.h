#pragma once
// Builds a JSON value tree from a token reader. Only objects count as loaded content: a text whose
// objects hold nothing (a top-level array of plain values, "{}") gives none. A null inside an object
// becomes the text "Null"; inside an array it is dropped. Main thread only.

#include "startup/JsonTokenReader.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

class JsonMapperLite
{
public:
    using Json = nlohmann::json;

    /// Trace lines for every token read.
    static constexpr bool DO_DEBUG = false;

    /// The tree of the reader's tokens; none (with one line saying why) for a text that is not complete
    /// JSON, a top-level token other than an object or array, or a tree with nothing loaded.
    static std::optional<Json> ToObject(JsonTokenReader& reader);
    /// The tree of a text; none for an empty text, else as ToObject.
    static std::optional<Json> LoadJson(std::string_view text);

    /// The last ToObject stored at least one member of an object.
    static bool _pLoadedAnything() { return _loadedAnything; }

private:
    static Json ParseObject(JsonTokenReader& reader);
    static void ParseArray(JsonTokenReader& reader, Json& into);
    static bool Next(JsonTokenReader& reader);

    static inline bool _loadedAnything = false;
};

#pragma once
// A text built into the program under a name, set in the scene editor as {"name": ..., "text": ...}.
// The text may be given as a JSON text or as any JSON value (which is kept as its compact JSON text).

#include "engine/reflect/FieldCodec.h"

#include <memory>
#include <string>

struct TextResource
{
    std::string _name;
    std::string _text;
};

/// A scene-editor entry holding a built-in text; null is an empty entry.
template <> struct Orvel::FieldCodec<std::shared_ptr<TextResource>>
{
    static std::string Name() { return "text resource"; }
    static bool Decode(const nlohmann::json& v, std::shared_ptr<TextResource>& out, LoadContext& context,
                       std::string& err);
    static nlohmann::json Encode(const std::shared_ptr<TextResource>& v);
};
